#pragma once

// The messages between the web-process extension and the window about the save area
// (commands/save_area.hpp). The page asks with kSaveAreaRequest carrying the bytes it needs ("t");
// the window answers with the same name carrying the area's id and size ("(tt)") and its
// descriptor, or with kSaveAreaRefused carrying the reason ("s").
namespace korvo::platform {

inline constexpr char kSaveAreaRequest[] = "korvo.save-area";
inline constexpr char kSaveAreaRefused[] = "korvo.save-area-refused";

}  // namespace korvo::platform
