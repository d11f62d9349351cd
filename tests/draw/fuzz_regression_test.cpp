// Files the fuzzers found faults with, kept as cases: each must be refused
// (or loaded) cleanly, with the loader's own message.
#include <cstdio>
#include <string>
#include <vector>

#include "base/globals.h"
#include "draw/sprite.h"
#include "draw/tile_map.h"
#include "tests/app/app_fixture.h"
#include "tests/support/files.h"

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer runtime's allocation hooks (its header comes with clang only).
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*)(const volatile void*, std::size_t),
                                                          void (*)(const volatile void*));
#define TYVOK_ALLOCATION_HOOKS 1
#endif

namespace {

// The largest block asked for while a hook is installed (AddressSanitizer
// builds only; elsewhere 0).
std::size_t g_largestBlock = 0;
#if TYVOK_ALLOCATION_HOOKS
void NoteAllocation(const volatile void*, std::size_t size) {
    if (size > g_largestBlock) g_largestBlock = size;
}
void NoteFree(const volatile void*) {}
#endif

struct LargestAllocation {
    LargestAllocation() {
        g_largestBlock = 0;
#if TYVOK_ALLOCATION_HOOKS
        __sanitizer_install_malloc_and_free_hooks(NoteAllocation, NoteFree);
#endif
    }
    ~LargestAllocation() {
#if TYVOK_ALLOCATION_HOOKS
        __sanitizer_install_malloc_and_free_hooks(nullptr, nullptr);
#endif
    }
    std::size_t bytes() const { return g_largestBlock; }
};

const std::string kTileError = "STile *pLoadTile(char *pFileName)\n- Can't Load the Tile File !!";
const std::string kMapError = "SMap *pLoadMap(char *pFileName)\n- Can't Load the Map File !!";
const std::string kSpriteError = "SSPrite *CVelDraw::pLoadSprite(char *pFileName)\n- Can't Load the Sprite File !!";

std::vector<BYTE> Le16(std::initializer_list<unsigned> values) {
    std::vector<BYTE> b;
    for (unsigned v : values) {
        b.push_back(static_cast<BYTE>(v & 0xFF));
        b.push_back(static_cast<BYTE>(v >> 8));
    }
    return b;
}

std::vector<BYTE> Cat(std::initializer_list<std::vector<BYTE>> parts) {
    std::vector<BYTE> all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

// A sprite frame's fields before its rows: reserved, the key 253 to 253, the
// anchor at the top-left corner, the size.
std::vector<BYTE> SpriteHead(unsigned w, unsigned h) {
    return Cat({Le16({0, 0, 253, 0, 253, 0, 0, 0}), Le16({w, h})});
}

// One picture record: the size of what follows the size field, the size, the codes.
std::vector<BYTE> Picture(unsigned w, unsigned h, const std::vector<BYTE>& codes) {
    const unsigned size = static_cast<unsigned>(codes.size()) + 4;
    return Cat({Le16({size & 0xFFFF, size >> 16, w, h}), codes});
}

// A 20 x 15 map of which only the first cells are there: the fuzzer's input
// that made the release of the refused map step from a null cell pointer.
std::vector<BYTE> CutShortMap() {
    std::vector<BYTE> b = Le16({20, 15});
    for (unsigned i = 0; i < 120; ++i) {
        const std::vector<BYTE> cell = Le16({i % 16});
        b.insert(b.end(), cell.begin(), cell.end());
    }
    return b;
}

class DrawFuzzRegressionTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        StartUp();
        plat::headless::Reports().clear();
    }
    void TearDown() override {
        pVelDraw->ReleaseMap(pMap);
        pVelDraw->ReleaseTile(pTile);
        pMap = nullptr;
        pTile = nullptr;
        AppTest::TearDown();
    }
    std::string Write(const std::string& name, const std::vector<BYTE>& bytes) {
        const std::string path = m_dir.path() + "/" + name;
        WriteFile(path, bytes);
        return path;
    }
    std::string LastReport() const {
        const auto& r = plat::headless::Reports();
        return r.empty() ? std::string() : r.back().text;
    }

    TempDir m_dir;
};

TEST_F(DrawFuzzRegressionTest, HeadersPromisingMoreThanTheFileHoldsAreRefused) {
    // Tiny files whose headers ask for gigabytes (a 65535 x 65535 map), for
    // 64 MB of tiles, for a 16384 x 16384 picture or frame, or for 65535
    // sprite frames: refused as any short file is, before anything of the
    // promised size is made.
    enum class Loader { Tile, Map, Sprite, Picture };
    struct Case {
        const char* what;
        Loader loader;
        std::vector<BYTE> bytes;
    } cases[] = {
        {"a map of 65535 x 65535 cells in 8 bytes", Loader::Map, Le16({0xFFFF, 0xFFFF, 1, 2})},
        {"a map of 20 x 15 cells cut short", Loader::Map, CutShortMap()},
        {"65535 tiles in 6 bytes", Loader::Tile, {32, 32, 0xFF, 0xFF, 1, 2}},
        {"two tiles without their attributes", Loader::Tile, [] {
             std::vector<BYTE> b{32, 32, 2, 0};
             b.resize(4 + 2 * 1024, 7);
             return b;
         }()},
        {"65535 sprite frames in 24 bytes", Loader::Sprite, Cat({Le16({0xFFFF}), SpriteHead(2, 2), Le16({0})})},
        {"two frames, the second missing", Loader::Sprite, Cat({Le16({2}), SpriteHead(1, 1), Le16({0})})},
        {"a frame of 16384 x 16384 pixels with one row", Loader::Sprite,
         Cat({Le16({1}), SpriteHead(16384, 16384), Le16({0})})},
        {"a frame of 8 x 3 pixels with two rows", Loader::Sprite, Cat({Le16({1}), SpriteHead(8, 3), Le16({0, 0})})},
        {"a picture of 16384 x 16384 pixels in 10 bytes", Loader::Picture, Picture(16384, 16384, {0xFF, 0x01})},
        {"a picture of 126 x 2 pixels in three codes", Loader::Picture, Picture(126, 2, {0xFF, 0x01, 0x05})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        plat::headless::Reports().clear();
        const int iSurfaces = plat::control::LiveSurfaces();
        const LargestAllocation largest;
        switch (c.loader) {
            case Loader::Tile:
                EXPECT_EQ(pVelDraw->pLoadTile(Write("f.til", c.bytes).c_str()), nullptr);
                EXPECT_EQ(LastReport(), kTileError);
                break;
            case Loader::Map:
                EXPECT_EQ(pVelDraw->pLoadMap(Write("f.map", c.bytes).c_str()), nullptr);
                EXPECT_EQ(LastReport(), kMapError);
                break;
            case Loader::Sprite:
                EXPECT_EQ(pVelDraw->pLoadSprite(Write("f.spr", c.bytes).c_str()), nullptr);
                EXPECT_EQ(LastReport(), kSpriteError);
                break;
            case Loader::Picture: {
                const std::string file = Write("f.rpc", c.bytes);
                EXPECT_EQ(pVelDraw->pLoadRPC(file.c_str(), 0), nullptr);
                EXPECT_EQ(LastReport(), file);
                EXPECT_EQ(plat::headless::Reports().back().caption, "File Read Error !!");
                break;
            }
        }
        EXPECT_EQ(plat::headless::Reports().size(), 1u);
        EXPECT_EQ(plat::control::LiveSurfaces(), iSurfaces);
        // Nothing of the promised size is asked for.
        EXPECT_LT(largest.bytes(), 1u << 20);
    }
}

TEST_F(DrawFuzzRegressionTest, FilesHoldingTheFewestBytesTheirHeadersAllowStillLoad) {
    // One code more than the refused cases above: the rows may still be
    // short (the decoding stops at the end of the file), but they can be there.
    SSpriteDX* pSet = pVelDraw->pLoadSprite(
        Write("f.spr", Cat({Le16({1}), SpriteHead(8, 3), Le16({0, 0, 0})})).c_str());
    ASSERT_NE(pSet, nullptr);
    EXPECT_EQ(pSet[0].sWidth, 8);
    EXPECT_EQ(pSet[0].sHeight, 3);
    pVelDraw->ReleaseSprite(pSet);
    LPDIRECTDRAWSURFACE pDDS = pVelDraw->pLoadRPC(Write("f.rpc", Picture(126, 2, {0xFF, 0x01, 0xFF, 0x02})).c_str(), 0);
    ASSERT_NE(pDDS, nullptr);
    EXPECT_EQ(pDDS->dwWidth(), 126u);
    EXPECT_EQ(pDDS->pPixels()[125], 2);
    pDDS->Release();
    EXPECT_TRUE(plat::headless::Reports().empty());
}

TEST_F(DrawFuzzRegressionTest, ARefusedMapLeavesTheViewOfTheMapBeforeIt) {
    std::vector<BYTE> good = Le16({20, 15});
    good.resize(4 + 20 * 15 * 2, 0);
    pMap = pVelDraw->pLoadMap(Write("good.map", good).c_str());
    ASSERT_NE(pMap, nullptr);
    const WORD* pView = pMapCell;
    EXPECT_EQ(pVelDraw->pLoadMap(Write("short.map", CutShortMap()).c_str()), nullptr);
    EXPECT_EQ(LastReport(), kMapError);
    EXPECT_EQ(pMapCell, pView);
}

}  // namespace
