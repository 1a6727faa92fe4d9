/*
 * Lists font family names for the page, asking fontconfig first and falling back to names guessed
 * from the entries of font folders. Both ways end in sort_unique, so callers get the same ordering
 * from either.
 */
#include "platform/font_list.hpp"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <system_error>

#include "security/unicode_text.hpp"

namespace korvo::platform {

namespace {

// std::unique drops only neighbouring duplicates, so the sort has to come first.
void sort_unique(std::vector<std::string>& names) {
    std::ranges::sort(names);
    names.erase(std::unique(names.begin(), names.end()), names.end());
}

// One deleter with an overload per fontconfig type, so that FcHandle frees each object with its
// matching call, on early returns too.
struct FontconfigDeleter {
    void operator()(FcConfig* config) const { FcConfigDestroy(config); }
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
    void operator()(FcObjectSet* objects) const { FcObjectSetDestroy(objects); }
    void operator()(FcFontSet* fonts) const { FcFontSetDestroy(fonts); }
};
template <typename T>
using FcHandle = std::unique_ptr<T, FontconfigDeleter>;

}  // namespace

std::vector<std::string> fontconfig_families() {
    // A fresh configuration per call, so fonts installed while the app runs show up.
    FcHandle<FcConfig> config{FcInitLoadConfigAndFonts()};
    if (!config) return {};
    // An empty pattern places no condition on a font, so the listing covers every font in the
    // configuration.
    FcHandle<FcPattern> everything{FcPatternCreate()};
    FcHandle<FcObjectSet> family_only{FcObjectSetBuild(FC_FAMILY, nullptr)};
    if (!everything || !family_only) return {};
    FcHandle<FcFontSet> fonts{FcFontList(config.get(), everything.get(), family_only.get())};
    if (!fonts) return {};

    std::vector<std::string> names;
    for (int font = 0; font < fonts->nfont; ++font) {
        // A font may carry several family names (e.g. "DejaVu Sans" and "DejaVu Sans Condensed"); each one
        // selects it in CSS, so each is offered.
        FcChar8* family = nullptr;
        // Counts up through a font's family values until fontconfig reports no match for the
        // index.
        for (int index = 0; FcPatternGetString(fonts->fonts[font], FC_FAMILY, index, &family) == FcResultMatch;
             ++index) {
            std::string_view name = security::trim_unicode_whitespace(reinterpret_cast<const char*>(family));
            // The trimmed view still points into memory owned by the font set; emplace_back makes
            // the copy that outlives it.
            if (!name.empty() && security::is_valid_utf8(name)) names.emplace_back(name);
        }
    }
    sort_unique(names);
    return names;
}

std::vector<std::filesystem::path> fallback_font_folders(const char* home) {
    std::vector<std::filesystem::path> folders{"/usr/share/fonts", "/usr/local/share/fonts"};
    if (home) {
        folders.push_back(std::filesystem::path(home) / ".local/share/fonts");
        folders.push_back(std::filesystem::path(home) / ".fonts");
    }
    return folders;
}

std::vector<std::string> scan_font_folders(const std::vector<std::filesystem::path>& folders) {
    std::vector<std::string> names;
    for (const auto& folder : folders) {
        std::error_code ec;
        std::filesystem::directory_iterator entries(folder, ec);
        if (ec) continue;
        // When increment fails, the iterator becomes the end iterator, so a read error ends this
        // folder's scan but keeps the names found so far.
        for (auto it = entries; it != std::filesystem::directory_iterator(); it.increment(ec)) {
            // Only the last extension goes: "Noto_Sans-Bold.ttf" ends up as "Noto Sans Bold", and
            // "A.B.otf" as "A.B".
            std::string name = it->path().stem().native();
            if (!security::is_valid_utf8(name)) continue;
            std::ranges::replace(name, '-', ' ');
            std::ranges::replace(name, '_', ' ');
            if (!name.empty() && std::ranges::find(names, name) == names.end()) names.push_back(std::move(name));
        }
    }
    sort_unique(names);
    return names;
}

std::vector<std::string> list_font_families() {
    auto families = fontconfig_families();
    // An empty list covers both a failed fontconfig load and one without fonts, so either leads to
    // the folder scan.
    if (!families.empty()) return families;
    return scan_font_folders(fallback_font_folders(std::getenv("HOME")));
}

}  // namespace korvo::platform
