/*
 * Packs frames of palette pixels into the bytes of a SPR file: the frame loop writes each header,
 * then appends the rows, each encoded on its own with its transparent pixels reduced to skip
 * counts.
 */
#include "tools/mkdata/sprite_writer.h"

namespace mkdata {
namespace {

// Low byte first; bits above the sixteenth are dropped, so 65537 would come out as 1.
void Put16(std::vector<unsigned char>& out, unsigned v) {
    out.push_back(static_cast<unsigned char>(v & 0xFF));
    out.push_back(static_cast<unsigned char>((v >> 8) & 0xFF));
}

void Put32(std::vector<unsigned char>& out, unsigned v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

}  // namespace

std::vector<unsigned char> EncodeSpriteRow(const unsigned char* pRow, int width) {
    std::vector<unsigned char> pairs;
    unsigned count = 0;
    int x = 0;
    // Each pair: the transparent pixels, then the opaque ones up to the next
    // transparent pixel. A row that ends transparent ends with a pair whose run is 0.
    while (x < width) {
        // With K for the key, the row K K A B K gives skip 2, run 2, A, B, then skip 1, run 0: two
        // pairs.
        const int skipStart = x;
        while (x < width && pRow[x] == kSpriteKey) ++x;
        const int runStart = x;
        while (x < width && pRow[x] != kSpriteKey) ++x;
        Put16(pairs, static_cast<unsigned>(runStart - skipStart));
        Put16(pairs, static_cast<unsigned>(x - runStart));
        pairs.insert(pairs.end(), pRow + runStart, pRow + x);
        ++count;
    }
    // The count precedes the pairs but is known only after the scan, hence the separate buffer.
    std::vector<unsigned char> out;
    Put16(out, count);
    out.insert(out.end(), pairs.begin(), pairs.end());
    return out;
}

std::vector<unsigned char> EncodeSprite(const std::vector<SpriteFrame>& frames) {
    std::vector<unsigned char> out;
    Put16(out, static_cast<unsigned>(frames.size()));
    for (const SpriteFrame& f : frames) {
        Put32(out, 0);
        // Low and high are equal, so the key range is a single index.
        Put32(out, kSpriteKey);
        Put32(out, kSpriteKey);
        Put16(out, static_cast<std::uint16_t>(f.hotX));
        Put16(out, static_cast<std::uint16_t>(f.hotY));
        Put16(out, static_cast<std::uint16_t>(f.width));
        Put16(out, static_cast<std::uint16_t>(f.height));
        for (int y = 0; y < f.height; ++y) {
            const std::vector<unsigned char> row =
                EncodeSpriteRow(f.pixels.data() + static_cast<std::size_t>(y) * f.width, f.width);
            out.insert(out.end(), row.begin(), row.end());
        }
    }
    return out;
}

}  // namespace mkdata
