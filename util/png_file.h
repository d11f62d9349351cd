// PNG files of 8 bits a channel, RGB or RGBA, written row by row: the
// screenshots, the harness's frames and the generated icons.
#pragma once

#include <png.h>

#include <csetjmp>
#include <cstddef>
#include <cstdio>
#include <functional>
#include <vector>

namespace util {

// Writes iWidth x iHeight pixels to the open file, each row filled by
// fillRow(y, row) (3 or 4 bytes a pixel) just before it is written; false
// when libpng fails.
inline bool bWritePngRows(std::FILE* pFile, int iWidth, int iHeight, bool bAlpha,
                          const std::function<void(int, unsigned char*)>& fillRow) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (png == nullptr) return false;
    png_infop info = png_create_info_struct(png);
    std::vector<png_byte> row(static_cast<std::size_t>(iWidth) * (bAlpha ? 4 : 3));
    if (info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, info != nullptr ? &info : nullptr);
        return false;
    }
    png_init_io(png, pFile);
    png_set_IHDR(png, info, static_cast<png_uint_32>(iWidth), static_cast<png_uint_32>(iHeight), 8,
                 bAlpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < iHeight; ++y) {
        fillRow(y, row.data());
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace util
