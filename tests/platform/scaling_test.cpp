// Where the 640 x 480 picture goes in windows and screens of many sizes.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/sdl/helpers/scaling.h"

namespace {

using plat::sdl::ComputeScaleLayout;

TEST(ScalingTest, CommonWindowAndScreenSizes) {
    const struct {
        int w, h;
        int factor, x, y, rw, rh;
    } cases[] = {
        {640, 480, 1, 0, 0, 640, 480},       // the game's own size
        {800, 600, 1, 0, 0, 800, 600},       // 4:3, no whole multiple: smoothed up from 1x
        {1280, 1024, 2, 0, 32, 1280, 960},   // 5:4: bars above and below
        {1920, 1080, 2, 240, 0, 1440, 1080}, // 16:9: bars at the sides
        {2560, 1440, 3, 320, 0, 1920, 1440},
        {3840, 2160, 4, 480, 0, 2880, 2160},
        {1000, 300, 1, 300, 0, 400, 300},    // smaller than the game: shrunk from 1x
        {1280, 960, 2, 0, 0, 1280, 960},     // a whole multiple fills it exactly
        {1366, 768, 1, 171, 0, 1024, 768},
        {641, 481, 1, 0, 0, 641, 480},
        {480, 1000, 1, 0, 320, 480, 360},    // portrait
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        const plat::sdl::ScaleLayout l = ComputeScaleLayout(c.w, c.h);
        EXPECT_EQ(l.iFactor, c.factor);
        EXPECT_EQ(l.iX, c.x);
        EXPECT_EQ(l.iY, c.y);
        EXPECT_EQ(l.iWidth, c.rw);
        EXPECT_EQ(l.iHeight, c.rh);
    }
}

TEST(ScalingTest, WithoutSmoothingOnlyWholeMultiples) {
    const struct {
        int w, h;
        int factor, x, y, rw, rh;
    } cases[] = {
        {640, 480, 1, 0, 0, 640, 480},
        {800, 600, 1, 80, 60, 640, 480},      // pixel for pixel, a border around
        {1920, 1080, 2, 320, 60, 1280, 960},
        {2560, 1440, 3, 320, 0, 1920, 1440},
        {1280, 960, 2, 0, 0, 1280, 960},
        {1279, 960, 1, 319, 240, 640, 480},   // one pixel short of 2x
        {1000, 300, 1, 300, 0, 400, 300},     // smaller than the game: still shrunk to fit
        {600, 480, 1, 0, 15, 600, 450},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        const plat::sdl::ScaleLayout l = ComputeScaleLayout(c.w, c.h, 640, 480, false);
        EXPECT_EQ(l.iFactor, c.factor);
        EXPECT_EQ(l.iX, c.x);
        EXPECT_EQ(l.iY, c.y);
        EXPECT_EQ(l.iWidth, c.rw);
        EXPECT_EQ(l.iHeight, c.rh);
    }
}

TEST(ScalingTest, AnEmptyOutputGetsAnEmptyPicture) {
    for (const auto& [w, h] : {std::pair{0, 0}, std::pair{0, 480}, std::pair{-5, 100}}) {
        const plat::sdl::ScaleLayout l = ComputeScaleLayout(w, h);
        EXPECT_EQ(l.iWidth * l.iHeight, 0);
        EXPECT_EQ(l.iFactor, 1);
    }
}

// Over a sweep of sizes: inside the output, centred, 4:3 to the pixel, touching
// two opposite edges, and the largest whole multiple that fits.
TEST(ScalingTest, EverySizeOfASweep) {
    for (int w = 100; w <= 8000; w += 37) {
        for (int h = 100; h <= 5000; h += 53) {
            const plat::sdl::ScaleLayout l = ComputeScaleLayout(w, h);
            ASSERT_GE(l.iX, 0);
            ASSERT_GE(l.iY, 0);
            ASSERT_LE(l.iX + l.iWidth, w);
            ASSERT_LE(l.iY + l.iHeight, h);
            ASSERT_LE(std::abs((w - l.iWidth) - 2 * l.iX), 1);
            ASSERT_LE(std::abs((h - l.iHeight) - 2 * l.iY), 1);
            ASSERT_TRUE(l.iWidth == w || l.iHeight == h) << w << "x" << h;
            ASSERT_LE(std::abs(l.iWidth * 3 - l.iHeight * 4), 4) << w << "x" << h;
            ASSERT_GE(l.iFactor, 1);
            if (l.iWidth >= 640 && l.iHeight >= 480) {
                ASSERT_LE(l.iFactor * 640, l.iWidth);
                ASSERT_LE(l.iFactor * 480, l.iHeight);
                ASSERT_TRUE((l.iFactor + 1) * 640 > l.iWidth || (l.iFactor + 1) * 480 > l.iHeight);
            } else {
                ASSERT_EQ(l.iFactor, 1);
            }
        }
    }
}

TEST(ScalingTest, OtherPictureSizesKeepTheirShape) {
    const plat::sdl::ScaleLayout l = ComputeScaleLayout(1920, 1080, 320, 200);  // 16:10
    EXPECT_EQ(l.iFactor, 5);
    EXPECT_EQ(l.iWidth, 1728);
    EXPECT_EQ(l.iHeight, 1080);
    EXPECT_EQ(l.iX, 96);
}

}  // namespace
