#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <random>
#include <string>

#include "commands/app_handle.hpp"
#include "export/hex_color.hpp"
#include "export/rgba_image.hpp"

namespace korvo::test {

// A fresh folder under the system temp folder, removed with everything in it afterwards.
class TempFolder {
public:
    TempFolder() {
        std::random_device random;
        path_ = std::filesystem::temp_directory_path() / ("korvo-export-test-" + std::to_string(random()));
        std::filesystem::create_directories(path_);
        // Canonical, as the path rules hand targets back.
        path_ = std::filesystem::canonical(path_);
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

// An image whose pixel (x, y) is `colour(x, y)`.
inline image_export::RgbaImage make_image(std::uint32_t width, std::uint32_t height,
                                          const std::function<image_export::Rgba(std::uint32_t, std::uint32_t)>& colour) {
    image_export::RgbaImage image{width, height, std::vector<std::uint8_t>(std::size_t(width) * height * 4)};
    for (std::uint32_t y = 0; y < height; ++y) {
        for (std::uint32_t x = 0; x < width; ++x) {
            const image_export::Rgba c = colour(x, y);
            std::uint8_t* p = image.pixels.data() + (std::size_t(y) * width + x) * 4;
            p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
        }
    }
    return image;
}

inline image_export::Rgba pixel_at(const image_export::RgbaImage& image, std::uint32_t x, std::uint32_t y) {
    const std::uint8_t* p = image.pixels.data() + (std::size_t(y) * image.width + x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

// The application as the export commands see it; they need no folders of their own.
class ExportTestApp final : public commands::AppHandle {
public:
    std::expected<std::filesystem::path, std::string> app_data_dir() const override {
        return std::unexpected("not used by export");
    }
    std::expected<std::filesystem::path, std::string> app_cache_dir() const override {
        return std::unexpected("not used by export");
    }
    std::vector<std::filesystem::path> standard_user_folders() const override { return {}; }
    std::optional<std::filesystem::path> resource_dir() const override { return std::nullopt; }
    bool run_on_main(std::function<void()> task) override {
        task();
        return true;
    }
    bool on_main_thread() const override { return true; }
    void emit(std::string_view, const nlohmann::json&) override {}
    bool set_window_icon(std::span<const unsigned char>) override { return false; }
    std::expected<void, std::string> reveal_in_file_manager(const std::filesystem::path&) override { return {}; }
};

}  // namespace korvo::test
