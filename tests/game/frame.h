// A frame the harness wrote to an .idx file: the 640 x 480 palette indices,
// one byte a pixel, row by row. The whole-game tests read them all this way.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/files.h"

inline constexpr int kFrameWidth = 640;
inline constexpr int kFrameHeight = 480;

struct Frame {
    std::vector<unsigned char> px;

    unsigned char at(int x, int y) const { return px[static_cast<std::size_t>(y) * kFrameWidth + x]; }
    // Whether colour c stands anywhere in [x0, x1) x [y0, y1).
    bool bHas(int x0, int y0, int x1, int y1, unsigned char c) const {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (at(x, y) == c) return true;
        return false;
    }
    // Whether the two frames agree in [x0, x1) x [y0, y1).
    bool bSame(const Frame& o, int x0, int y0, int x1, int y1) const {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (at(x, y) != o.at(x, y)) return false;
        return true;
    }
};

// A file of any other size fails the test and reads as black.
inline Frame LoadFrame(const std::string& path) {
    Frame f{ReadFile(path)};
    EXPECT_EQ(f.px.size(), static_cast<std::size_t>(kFrameWidth * kFrameHeight)) << path;
    f.px.resize(static_cast<std::size_t>(kFrameWidth * kFrameHeight));
    return f;
}
