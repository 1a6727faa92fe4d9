#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include "app_error_printer.hpp"
#include "temp_folder.hpp"

namespace korvo::test {

// A throw-away home folder with the four standard user folders and one folder outside them.
class FakeHome {
public:
    FakeHome() {
        for (const char* name : {"Pictures", "Downloads", "Desktop", "Documents", "Elsewhere"})
            std::filesystem::create_directory(root() / name);
    }

    const std::filesystem::path& root() const { return folder_.path(); }
    std::filesystem::path operator/(const std::string& relative) const { return root() / relative; }

    // Creates a small file (and its folders) and returns its path.
    std::filesystem::path file(const std::string& relative) const {
        const std::filesystem::path path = root() / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << "content";
        return path;
    }

private:
    TempFolder folder_{"paths"};
};

}  // namespace korvo::test
