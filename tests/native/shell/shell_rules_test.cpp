/*
 * Pins down what the shell lets a window load: the addresses it may navigate to, the exact
 * security policy text, the style nonce and the files built into the program. BuildKind is the
 * switch behind the first two, with Development adding the server at localhost:5173 and replacing
 * the nonce by 'unsafe-inline'. The tests share no state and can run in any order. The embedded
 * file test skips itself when the build holds no editor.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "lib/embedded_files.hpp"
#include "lib/navigation_rule.hpp"
#include "lib/security_policy.hpp"

namespace korvo {
namespace {

// One address with the expected verdict for each build kind, so a rule meant for development
// cannot leak into production unnoticed.
struct NavigationCase {
    const char* address;
    bool production;
    bool development;
};

TEST(NavigationRule, AllowsOnlyTheShellsOwnAddresses) {
    const NavigationCase cases[] = {
        {"ipc://localhost/save_board_state", true, true},
        {"korvo://localhost/index.html", true, true},
        {"asset://localhost/%2Fhome%2Fu%2Fa.png", true, true},
        {"http://korvo.localhost/index.html", true, true},
        {"https://korvo.localhost/", true, true},
        {"https://user@korvo.localhost:8443/x", true, true},
        {"https://example.com/", false, false},
        {"https://korvo.localhost.example.com/", false, false},
        {"https://korvo.localhost@example.com/", false, false},
        {"http://localhost:5173/", false, true},
        {"http://localhost:5174/", false, false},
        {"HTTPS://example.com/", false, false},
        {"IPC://localhost/x", false, false},
        {"file:///etc/passwd", false, false},
        {"data:text/html,<script>alert(1)</script>", false, false},
        {"mailto:someone@example.com", false, false},
        {"javascript:alert(1)", false, false},
        {"about:blank", false, false},
        {"no-scheme-at-all", false, false},
        {"", false, false},
    };
    for (const auto& row : cases) {
        EXPECT_EQ(navigation_allowed(row.address, BuildKind::Production), row.production) << row.address;
        EXPECT_EQ(navigation_allowed(row.address, BuildKind::Development), row.development) << row.address;
    }
}

TEST(SecurityPolicy, ProductionTextListsEveryDirectiveInOrder) {
    // Comparing the whole string fixes the order, the "; " separators and the missing final
    // semicolon. The nonce goes into style-src, and the origin argument is appended to
    // connect-src. Style attributes need their own directive because a nonce can only be put on
    // elements.
    EXPECT_EQ(security_policy(BuildKind::Production, "N0nce", "https://news.example"),
              "default-src 'self' ipc: http://ipc.localhost; "
              "img-src 'self' asset: data: blob: https:; "
              "style-src 'self' 'nonce-N0nce'; "
              "style-src-attr 'unsafe-inline'; "
              "font-src 'self' data:; "
              "connect-src 'self' ipc: http://ipc.localhost https://news.example; "
              "object-src 'none'; base-uri 'self'; form-action 'none'; frame-ancestors 'none'");
}

TEST(SecurityPolicy, DevelopmentTextAddsTheDevServerAndDropsFrameAncestors) {
    // The nonce argument must not show up here: browsers disregard 'unsafe-inline' in a directive
    // that also holds a nonce.
    EXPECT_EQ(security_policy(BuildKind::Development, "ignored", "https://news.example"),
              "default-src 'self' ipc: http://ipc.localhost http://localhost:5173; "
              "img-src 'self' asset: data: blob: https:; "
              "style-src 'self' 'unsafe-inline'; "
              "font-src 'self' data:; "
              "connect-src 'self' ipc: http://ipc.localhost http://localhost:5173 ws://localhost:5173 "
              "https://news.example; "
              "object-src 'none'; base-uri 'self'; form-action 'none'");
}

TEST(SecurityPolicy, NoncesDifferPerLoadAndReachOnlyStyleElements) {
    const auto first = make_style_nonce();
    const auto second = make_style_nonce();
    EXPECT_GE(first.size(), 16u);
    EXPECT_NE(first, second);
    // The tag name has to match as a whole, so "<styles>" and the closing tags stay as they are.
    // The attribute goes right behind the name, which keeps existing attributes such as media.
    EXPECT_EQ(add_style_nonce("<head><style>a{}</style><styles></styles><style media=\"x\"></style>", "abc"),
              "<head><style nonce=\"abc\">a{}</style><styles></styles><style nonce=\"abc\" media=\"x\"></style>");
}

TEST(EmbeddedFiles, HoldTheEditorAndDecompressOnRequest) {
    const auto files = embedded_editor_files();
    if (files.empty()) GTEST_SKIP() << "built without the editor";
    for (const char* path : {"/index.html", "/assets/index.js", "/assets/style.css", "/assets/cursor.png",
                             "/assets/cursor@2x.png", "/assets/icons/logo-icon48.png"}) {
        EXPECT_TRUE(std::ranges::any_of(files, [&](const auto& entry) { return entry.request_path == path; }))
            << path;
    }
    // The title is searched in its raw HTML form, with "&amp;", since the page is returned as
    // bytes and not parsed.
    const auto page = read_embedded_file("/index.html");
    ASSERT_TRUE(page.has_value());
    EXPECT_NE(page->find("<title>Korvo - Visual Moodboard &amp; Infinite Canvas</title>"), std::string::npos);
    const auto cursor = read_embedded_file("/assets/cursor.png");
    ASSERT_TRUE(cursor.has_value());
    // A PNG file starts with a non-text byte followed by "PNG", hence the offset of 1. Finding it
    // shows that the data came back decompressed.
    EXPECT_EQ(cursor->substr(1, 3), "PNG");
    // An unknown path yields no value, which callers can tell apart from an empty file.
    EXPECT_FALSE(read_embedded_file("/missing.js").has_value());
    EXPECT_EQ(media_type_for("/assets/index.js"), "text/javascript; charset=utf-8");
}

}  // namespace
}  // namespace korvo
