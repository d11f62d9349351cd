/*
 * Packs palette pictures into run-length coded records, each row coded separately so that no run
 * crosses a row's end.
 */
#include "tools/mkdata/rpc_writer.h"

namespace mkdata {

namespace {

// The count shares its byte with the two marker bits, leaving six bits.
constexpr unsigned kMaxRun = 63;

void PutLE(std::vector<unsigned char>& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<unsigned char>(value >> (8 * i)));
}

}  // namespace

// A hundred pixels of value 5 become FF 05 E5 05, runs of 63 and 37. A lone C5 becomes C1 C5,
// since by itself it would read as a run marker.
std::vector<unsigned char> EncodeRpcRow(const unsigned char* pRow, std::uint16_t width) {
    std::vector<unsigned char> out;
    for (unsigned x = 0; x < width;) {
        const unsigned char value = pRow[x];
        unsigned run = 1;
        while (x + run < width && run < kMaxRun && pRow[x + run] == value) ++run;
        // A value with both top bits set can only be written as a run; others
        // are cheaper as single bytes until the run is longer than two.
        if (run > 2 || (value & 0xC0) == 0xC0) {
            out.push_back(static_cast<unsigned char>(0xC0 | run));
            out.push_back(value);
        } else {
            out.insert(out.end(), run, value);
        }
        x += run;
    }
    return out;
}

std::vector<unsigned char> EncodeRpc(const std::vector<RpcPicture>& pictures) {
    std::vector<unsigned char> out;
    for (const RpcPicture& picture : pictures) {
        // Built apart because its size is written first. That size includes the four bytes of
        // width and height, but not itself.
        std::vector<unsigned char> body;
        PutLE(body, picture.width, 2);
        PutLE(body, picture.height, 2);
        for (unsigned y = 0; y < picture.height; ++y) {
            const auto row = EncodeRpcRow(picture.pixels.data() + static_cast<std::size_t>(y) * picture.width,
                                          picture.width);
            body.insert(body.end(), row.begin(), row.end());
        }
        PutLE(out, static_cast<std::uint32_t>(body.size()), 4);
        out.insert(out.end(), body.begin(), body.end());
    }
    return out;
}

}  // namespace mkdata
