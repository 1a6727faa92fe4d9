#pragma once

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>

#include <stdlib.h>

#include "common/app_error.hpp"

namespace korvo {

// Failed expectations show the error's text instead of its bytes.
inline void PrintTo(const AppError& error, std::ostream* out) { *out << error.display(); }

}  // namespace korvo

namespace korvo::test {

// A throw-away home folder with the four standard user folders and one folder outside them.
class FakeHome {
public:
    FakeHome() {
        std::string pattern = (std::filesystem::temp_directory_path() / "korvo-paths-XXXXXX").string();
        root_ = std::filesystem::canonical(mkdtemp(pattern.data()));
        for (const char* name : {"Pictures", "Downloads", "Desktop", "Documents", "Elsewhere"})
            std::filesystem::create_directory(root_ / name);
    }
    ~FakeHome() {
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }
    FakeHome(const FakeHome&) = delete;
    FakeHome& operator=(const FakeHome&) = delete;

    const std::filesystem::path& root() const { return root_; }
    std::filesystem::path operator/(const std::string& relative) const { return root_ / relative; }

    // Creates a small file (and its folders) and returns its path.
    std::filesystem::path file(const std::string& relative) const {
        const std::filesystem::path path = root_ / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << "content";
        return path;
    }

private:
    std::filesystem::path root_;
};

}  // namespace korvo::test
