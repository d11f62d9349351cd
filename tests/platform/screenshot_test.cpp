// Screenshots: which folder, which name, and a PNG that reads back as the
// pixels given.
#include <gtest/gtest.h>

#include <png.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/sdl/helpers/screenshot.h"
#include "tests/support/files.h"

namespace {

// The environment's folder wins, then the XDG_PICTURES_DIR entry of the user-dirs text, then
// Pictures under the home folder. An empty or relative path is passed over, so "shots" ends in
// /home/me/Pictures/tyvok. Without a home folder, $HOME cannot be filled in and the result is
// empty.
TEST(ScreenshotTest, TheFolder) {
    const struct {
        const char* pPictures;
        const char* pHome;
        // The text of the user-dirs file itself, not a path to it.
        const char* pUserDirs;
        const char* pFolder;
    } cases[] = {
        {"/data/pics", "/home/me", "", "/data/pics/tyvok"},
        {"/data/pics", "/home/me", "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n", "/data/pics/tyvok"},
        {nullptr, "/home/me", "", "/home/me/Pictures/tyvok"},
        {"", "/home/me", "", "/home/me/Pictures/tyvok"},
        {"relative", "/home/me", "", "/home/me/Pictures/tyvok"},
        {nullptr, "/home/me", "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
                              "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n", "/home/me/Bilder/tyvok"},
        {nullptr, "/home/me", "XDG_PICTURES_DIR=\"/srv/shots\"\n", "/srv/shots/tyvok"},
        {nullptr, "/home/me", "XDG_PICTURES_DIR=\"shots\"\n", "/home/me/Pictures/tyvok"},
        {nullptr, nullptr, "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n", ""},
        {nullptr, nullptr, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pFolder);
        EXPECT_EQ(plat::sdl::ScreenshotFolder(c.pPictures, c.pHome, c.pUserDirs), c.pFolder);
    }
}

TEST(ScreenshotTest, NamedByDateAndTime) {
    std::tm t{};
    // std::tm counts years from 1900 and months from 0, so month 11 comes out as 12 in the name.
    t.tm_year = 2026 - 1900;
    t.tm_mon = 11;
    t.tm_mday = 18;
    t.tm_hour = 9;
    t.tm_min = 5;
    t.tm_sec = 7;
    EXPECT_EQ(plat::sdl::ScreenshotFileName(t, 1), "tyvok-2026-12-18-090507.png");
    // The number is added only from 2 on; the first picture of a second has no suffix.
    EXPECT_EQ(plat::sdl::ScreenshotFileName(t, 2), "tyvok-2026-12-18-090507-2.png");
}

TEST(ScreenshotTest, ThePngHoldsThePixels) {
    TempDir tmp;
    const int w = 7, h = 3;  // odd sizes: rows are not padded
    std::vector<std::uint32_t> argb(static_cast<std::size_t>(w) * h);
    // Each pixel gets different red, green and blue values, so swapped channels or shifted rows
    // would show. Pixel 1 is 0A 0B 0C; the product for pixel 20, the last, is C8DCF0, still clear
    // of the alpha byte, and is then turned white.
    for (std::size_t i = 0; i < argb.size(); ++i)
        argb[i] = 0xFF000000u | static_cast<std::uint32_t>(i * 0x0A0B0C) | (i == 20 ? 0xFFFFFFu : 0);
    const std::string path = tmp.path() + "/shot.png";
    std::string error;
    ASSERT_TRUE(plat::sdl::bWritePng(path, argb.data(), w, h, error)) << error;

    png_image image{};
    // libpng's simplified reader wants a zeroed structure with the version set before the first
    // call.
    image.version = PNG_IMAGE_VERSION;
    ASSERT_NE(png_image_begin_read_from_file(&image, path.c_str()), 0);
    EXPECT_EQ(image.width, static_cast<png_uint_32>(w));
    EXPECT_EQ(image.height, static_cast<png_uint_32>(h));
    // Must be set before the size is computed: at three bytes a pixel without alpha,
    // PNG_IMAGE_SIZE gives 7 * 3 * 3 = 63 bytes. The row stride of 0 below means tightly packed
    // rows, which the i * 3 indexing relies on.
    image.format = PNG_FORMAT_RGB;
    std::vector<png_byte> rgb(PNG_IMAGE_SIZE(image));
    ASSERT_NE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr), 0);
    for (std::size_t i = 0; i < argb.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rgb[i * 3], (argb[i] >> 16) & 0xFF);
        EXPECT_EQ(rgb[i * 3 + 1], (argb[i] >> 8) & 0xFF);
        EXPECT_EQ(rgb[i * 3 + 2], argb[i] & 0xFF);
    }
    // A file already there is never overwritten.
    EXPECT_FALSE(plat::sdl::bWritePng(path, argb.data(), w, h, error));
}

TEST(ScreenshotTest, SavedWhereTheEnvironmentSays) {
    TempDir tmp;
    const char* pOld = std::getenv("XDG_PICTURES_DIR");
    // Copied because setenv may invalidate the pointer from getenv; afterwards pOld serves only to
    // tell an unset variable from an empty one.
    const std::string old = pOld != nullptr ? pOld : "";
    // The test makes neither pics nor the tyvok folder in it, so saving has to create both.
    setenv("XDG_PICTURES_DIR", (tmp.path() + "/pics").c_str(), 1);
    const std::vector<std::uint32_t> argb(640 * 480, 0xFF102030u);
    std::string first, second;
    ASSERT_TRUE(plat::sdl::bSaveScreenshot(argb.data(), 640, 480, first)) << first;
    ASSERT_TRUE(plat::sdl::bSaveScreenshot(argb.data(), 640, 480, second)) << second;
    if (pOld != nullptr) setenv("XDG_PICTURES_DIR", old.c_str(), 1);
    else unsetenv("XDG_PICTURES_DIR");
    // On success the last argument holds the full path of the file written.
    EXPECT_EQ(first.rfind(tmp.path() + "/pics/tyvok/tyvok-", 0), 0u) << first;
    EXPECT_NE(first, second);  // two in the same second get two names
    EXPECT_FALSE(ReadFile(first).empty());
    EXPECT_FALSE(ReadFile(second).empty());
}

}  // namespace
