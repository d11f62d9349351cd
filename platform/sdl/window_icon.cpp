// Port: the window's icon, for the task bar and Alt+Tab: the game's craft as
// mkdata draws it into the data folder ("tyvok.png", the 64-pixel icon). The
// original window had the system's default icon. Without the file, or with a
// file that is no picture, the window has no icon of its own: one line says so.
#include <png.h>

#include <SDL.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/common/window_icon.h"
#include "platform/sdl/sdl_video.h"

namespace plat::sdl {
namespace {

using common::kWindowIconFile;
// A window icon is small; a larger picture is not the icon, and is not read.
constexpr png_uint_32 kMaxIconSide = 512;

bool bReadIcon(const char* pPath, int& width, int& height, std::vector<png_byte>& rgba, std::string& error) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, pPath) == 0) {
        error = image.message;
        return false;
    }
    if (image.width == 0 || image.height == 0 || image.width > kMaxIconSide || image.height > kMaxIconSide) {
        png_image_free(&image);
        error = "not an icon of at most 512 x 512 pixels";
        return false;
    }
    image.format = PNG_FORMAT_RGBA;
    rgba.assign(PNG_IMAGE_SIZE(image), 0);
    if (png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr) == 0) {
        error = image.message;
        png_image_free(&image);
        return false;
    }
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    return true;
}

}  // namespace

void SetWindowIcon(SDL_Window* pWindow) {
    int width = 0, height = 0;
    std::vector<png_byte> rgba;
    std::string error;
    if (!bReadIcon(kWindowIconFile, width, height, rgba, error)) {
        std::fprintf(stderr, "tyvok: no window icon: %s: %s\n", kWindowIconFile, error.c_str());
        return;
    }
    SDL_Surface* pIcon =
        SDL_CreateRGBSurfaceWithFormatFrom(rgba.data(), width, height, 32, width * 4, SDL_PIXELFORMAT_RGBA32);
    if (pIcon == nullptr) {
        std::fprintf(stderr, "tyvok: no window icon: %s\n", SDL_GetError());
        return;
    }
    SDL_SetWindowIcon(pWindow, pIcon);  // SDL keeps a copy
    SDL_FreeSurface(pIcon);
}

}  // namespace plat::sdl
