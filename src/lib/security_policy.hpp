#pragma once

#include <string>
#include <string_view>

namespace korvo {

enum class BuildKind { Production, Development };

// The content security policy of every page the shell serves. In production the entry page's own
// style element is admitted by `style_nonce`; the development policy allows inline styles instead.
std::string security_policy(BuildKind kind, std::string_view style_nonce, std::string_view announcement_origin);

// A fresh random nonce for one load of the entry page.
std::string make_style_nonce();

// Adds the nonce to every <style> element of the entry page.
std::string add_style_nonce(std::string_view page, std::string_view nonce);

}  // namespace korvo
