// Screenshots: the frame as the player sees it, as a PNG named by the date
// and time, in the desktop's pictures folder.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>

namespace plat::sdl {

// $XDG_PICTURES_DIR/tyvok; else the pictures folder that user-dirs.dirs (its
// text given) names; else ~/Pictures/tyvok. Empty without any of them.
std::string ScreenshotFolder(const char* pXdgPicturesDir, const char* pHome, const std::string& userDirs);

// "tyvok-2026-12-18-204512.png"; a repeat within the same second gets "-2", "-3" ...
std::string ScreenshotFileName(const std::tm& local, int iRepeat);

// Pixels as 0xAARRGGBB, row after row, written as an 8-bit RGB PNG.
bool bWritePng(const std::string& path, const std::uint32_t* pArgb, int iWidth, int iHeight, std::string& error);

// The whole of it for this process: folder from the environment (made when
// missing), a name not yet taken, the file. Returns the path written, or
// false with a reason.
bool bSaveScreenshot(const std::uint32_t* pArgb, int iWidth, int iHeight, std::string& pathOrError);

}  // namespace plat::sdl
