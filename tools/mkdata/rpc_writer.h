// The RPC picture writer shared by the picture generators. A file is a run of
// records (4-byte size of what follows, 2-byte width, 2-byte height, rows),
// little-endian; each row is coded on its own: a byte with both top bits set
// is a run of (byte & 0x3F) copies of the byte after it, any other byte is one
// pixel of that value.
#pragma once

#include <cstdint>
#include <vector>

namespace mkdata {

// An 8-bit picture, row by row, width * height palette indices.
struct RpcPicture {
    std::uint16_t width = 0;
    std::uint16_t height = 0;
    std::vector<unsigned char> pixels;

    RpcPicture() = default;
    RpcPicture(std::uint16_t w, std::uint16_t h, unsigned char fill = 0)
        : width(w), height(h), pixels(static_cast<std::size_t>(w) * h, fill) {}
    unsigned char& at(int x, int y) { return pixels[static_cast<std::size_t>(y) * width + x]; }
    unsigned char at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// One row's codes.
std::vector<unsigned char> EncodeRpcRow(const unsigned char* pRow, std::uint16_t width);
// A whole file of one or more pictures.
std::vector<unsigned char> EncodeRpc(const std::vector<RpcPicture>& pictures);

}  // namespace mkdata
