// The SPR sprite writer shared by the sprite generators. A file is a 2-byte
// frame count and the frames; a frame is 4 reserved bytes, the colour key's
// low and high values (4 bytes each), hot x, hot y, width and height (2 bytes
// each, signed) and its rows; a row is a 2-byte pair count and pairs of a
// 2-byte skip, a 2-byte run and the run's pixels. Little-endian throughout.
// Every row's pairs cover the frame's whole width.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/mkdata/art.h"

namespace mkdata {

struct SpriteFrame {
    std::int16_t hotX = 0;
    std::int16_t hotY = 0;
    std::int16_t width = 0;
    std::int16_t height = 0;
    std::vector<unsigned char> pixels;  // width * height, row by row; kSpriteKey is transparent
};

// One row's pairs, covering width pixels.
std::vector<unsigned char> EncodeSpriteRow(const unsigned char* pRow, int width);
// A whole file.
std::vector<unsigned char> EncodeSprite(const std::vector<SpriteFrame>& frames);

}  // namespace mkdata
