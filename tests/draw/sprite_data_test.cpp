// The game's sprite files as mkdata writes them: the frame counts each kind
// relies on, every row covering its frame's width, the key 253 that no opaque
// pixel uses, and a clean load.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "draw/sprite.h"
#include "objects/kinds.h"
#include "tests/app/app_fixture.h"

namespace {

struct FrameInfo {
    int hotX, hotY, width, height;
};

// Reads the file by the format itself; a fault in it fails the test.
std::vector<FrameInfo> ParseSprite(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    const std::vector<BYTE> b((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    std::size_t at = 0;
    auto u16 = [&] {
        if (at + 2 > b.size()) throw std::string("file ends inside a field at ") + std::to_string(at);
        const unsigned v = b[at] | (b[at + 1] << 8);
        at += 2;
        return v;
    };
    auto s16 = [&] { return static_cast<int>(static_cast<SHORT>(u16())); };
    auto u32 = [&] {
        const unsigned lo = u16();
        return lo | (u16() << 16);
    };
    std::vector<FrameInfo> frames;
    const unsigned count = u16();
    for (unsigned i = 0; i < count; ++i) {
        u32();
        const unsigned keyLow = u32();
        const unsigned keyHigh = u32();
        if (keyLow != 253 || keyHigh != 253) throw "frame " + std::to_string(i) + ": key is not 253";
        FrameInfo fi{s16(), s16(), s16(), s16()};
        if (fi.width <= 0 || fi.height <= 0) throw "frame " + std::to_string(i) + ": empty";
        for (int row = 0; row < fi.height; ++row) {
            const unsigned pairs = u16();
            int x = 0;
            for (unsigned p = 0; p < pairs; ++p) {
                x += static_cast<int>(u16());
                const unsigned run = u16();
                if (at + run > b.size()) throw std::string("file ends inside a run");
                for (unsigned k = 0; k < run; ++k)
                    if (b[at + k] == 253) throw "frame " + std::to_string(i) + ": opaque pixel 253";
                at += run;
                x += static_cast<int>(run);
            }
            if (x != fi.width)
                throw "frame " + std::to_string(i) + " row " + std::to_string(row) + " covers " + std::to_string(x) +
                    " of " + std::to_string(fi.width);
        }
        frames.push_back(fi);
    }
    if (at != b.size()) throw std::string("bytes after the last frame");
    return frames;
}

std::string DataFile(const char* name) { return std::string(TYVOK_DATA_DIR) + "/" + name; }

TEST(SpriteDataTest, EverySetHasItsFrameCountAndRowsCoveringTheirWidth) {
    for (const SObjectKind& kind : kObjectKinds) {
        const char* const file = kind.pSpriteFile;
        try {
            const std::vector<FrameInfo> frames = ParseSprite(DataFile(file));
            EXPECT_EQ(frames.size(), kind.wFrames) << file;
            for (const FrameInfo& fi : frames) {
                // The anchor lies inside the frame for every kind.
                EXPECT_GE(fi.hotX, 0) << file;
                EXPECT_LT(fi.hotX, fi.width) << file;
                EXPECT_GE(fi.hotY, 0) << file;
                EXPECT_LT(fi.hotY, fi.height) << file;
            }
        } catch (const std::string& e) {
            ADD_FAILURE() << file << ": " << e;
        }
    }
}

TEST(SpriteDataTest, TheCraftShotHasTheFrameItsFlightIsTimedFor) {
    // A shot fired at y 383 dies in its 33rd frame: sHeight - sHotY = 5.
    const std::vector<FrameInfo> shot = ParseSprite(DataFile("SPELOX0.SPR"));
    ASSERT_EQ(shot.size(), 1u);
    EXPECT_EQ(shot[0].height - shot[0].hotY, 5);
    // Ground objects entering from the right die at once: every sHotX is below 135.
    for (const FrameInfo& fi : ParseSprite(DataFile("GROUND.SPR"))) EXPECT_LT(fi.hotX, 135);
    // The craft's five frames share one size and anchor, so banking does not move it.
    const std::vector<FrameInfo> craft = ParseSprite(DataFile("PELOX.SPR"));
    for (const FrameInfo& fi : craft) {
        EXPECT_EQ(fi.width, craft[0].width);
        EXPECT_EQ(fi.height, craft[0].height);
        EXPECT_EQ(fi.hotX, craft[0].hotX);
        EXPECT_EQ(fi.hotY, craft[0].hotY);
    }
}

class SpriteDataLoadTest : public AppTest {};

TEST_F(SpriteDataLoadTest, EverySetLoadsWithoutAReport) {
    StartUp();
    plat::headless::Reports().clear();
    for (const SObjectKind& kind : kObjectKinds) {
        SSpriteDX* pSet = pVelDraw->pLoadSprite(DataFile(kind.pSpriteFile).c_str());
        ASSERT_NE(pSet, nullptr) << kind.pSpriteFile;
        EXPECT_EQ(dwSpriteCount(pSet), kind.wFrames) << kind.pSpriteFile;
        pVelDraw->ReleaseSprite(pSet);
    }
    EXPECT_TRUE(plat::headless::Reports().empty());
}

}  // namespace
