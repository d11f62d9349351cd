#include "tools/harness/frame_writer.h"

#include <png.h>

#include <cstdio>
#include <vector>

#include "util/file.h"

namespace harness {
namespace {

bool bEndsWith(const std::string& s, const char* suffix) {
    const std::string t(suffix);
    return s.size() >= t.size() && s.compare(s.size() - t.size(), t.size(), t) == 0;
}

bool bWritePng(std::FILE* f, const plat::headless::ShownFrame& frame) {
    const std::uint32_t width = frame.width;
    const std::uint32_t height = frame.height;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (png == nullptr) return false;
    png_infop info = png_create_info_struct(png);
    if (info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<png_byte> row(static_cast<std::size_t>(width) * 3);
    for (std::uint32_t y = 0; y < height; ++y) {
        for (std::uint32_t x = 0; x < width; ++x) {
            const BYTE* c = frame.palette[frame.indices[static_cast<std::size_t>(y) * width + x]];
            row[x * 3] = c[0];
            row[x * 3 + 1] = c[1];
            row[x * 3 + 2] = c[2];
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

bool bWriteFrame(const std::string& file, const plat::headless::ShownFrame& frame) {
    const std::size_t bytes = static_cast<std::size_t>(frame.width) * frame.height;
    util::File f(file.c_str(), "wb");
    if (!f || frame.indices.size() < bytes) return false;
    if (bEndsWith(file, ".png")) return bWritePng(f.get(), frame);
    return std::fwrite(frame.indices.data(), 1, bytes, f.get()) == bytes;
}

}  // namespace harness
