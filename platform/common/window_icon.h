// The window's icon in the data folder: mkdata writes it (the desktop's
// 64-pixel icon), the SDL backend puts it on the window.
#pragma once

namespace plat::common {

inline constexpr const char* kWindowIconFile = "tyvok.png";
inline constexpr int kWindowIconSize = 64;

}  // namespace plat::common
