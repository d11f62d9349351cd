/*
 * Writes one shown frame to a file. The name's ending picks between a PNG, whose rows are made by
 * looking each pixel's index up in the palette, and the bare indices.
 */
#include "tools/harness/frame_writer.h"

#include <cstdio>
#include <vector>

#include "util/file.h"
#include "util/png_file.h"

namespace harness {
namespace {

bool bEndsWith(const std::string& s, const char* suffix) {
    const std::string t(suffix);
    // The sizes are compared first because the unsigned subtraction would wrap for a name shorter
    // than the suffix.
    return s.size() >= t.size() && s.compare(s.size() - t.size(), t.size(), t) == 0;
}

bool bWritePng(std::FILE* f, const plat::headless::ShownFrame& frame) {
    const int width = static_cast<int>(frame.width);
    return util::bWritePngRows(f, width, static_cast<int>(frame.height), false, [&](int y, unsigned char* row) {
        for (int x = 0; x < width; ++x) {
            const BYTE* c = frame.palette[frame.indices[static_cast<std::size_t>(y) * width + x]];
            row[x * 3] = c[0];
            row[x * 3 + 1] = c[1];
            row[x * 3 + 2] = c[2];
        }
    });
}

}  // namespace

bool bWriteFrame(const std::string& file, const plat::headless::ShownFrame& frame) {
    const std::size_t bytes = static_cast<std::size_t>(frame.width) * frame.height;
    util::File f(file.c_str(), "wb");
    // Both writers below read width times height indices without checking, so a shorter frame is
    // refused here.
    if (!f || frame.indices.size() < bytes) return false;
    if (bEndsWith(file, ".png")) return bWritePng(f.get(), frame);
    return std::fwrite(frame.indices.data(), 1, bytes, f.get()) == bytes;
}

}  // namespace harness
