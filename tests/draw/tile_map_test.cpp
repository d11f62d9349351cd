// Tile and map files, and the tile map view with its cache.
#include <cstdio>
#include <string>
#include <vector>

#include "base/globals.h"
#include "draw/tile_map.h"
#include "tests/app/app_fixture.h"
#include "tests/support/files.h"

namespace {

// The file is a four-byte header (width, height, count low byte first), then w * h bytes for each
// tile, then one zero byte per tile. Tile t is filled with t + 1, so a pixel tells which tile it
// came from. The missing bytes come off the end: with 4 tiles and 5 missing, the 4 closing bytes
// go and the last tile is one pixel short.
std::vector<BYTE> TileFile(BYTE w, BYTE h, WORD count, std::size_t missing = 0) {
    std::vector<BYTE> b{w, h, static_cast<BYTE>(count & 0xFF), static_cast<BYTE>(count >> 8)};
    for (WORD t = 0; t < count; ++t) b.insert(b.end(), static_cast<std::size_t>(w) * h, static_cast<BYTE>(t + 1));
    b.insert(b.end(), count, 0);
    b.erase(b.end() - static_cast<std::ptrdiff_t>(missing), b.end());
    return b;
}

// Cell (r, c) names tile (r * width + c) % count.
std::vector<BYTE> MapFile(WORD w, WORD h, WORD count, WORD badCell = 0xFFFF) {
    std::vector<BYTE> b{static_cast<BYTE>(w & 0xFF), static_cast<BYTE>(w >> 8), static_cast<BYTE>(h & 0xFF),
                        static_cast<BYTE>(h >> 8)};
    for (int i = 0; i < w * h; ++i) {
        WORD t = static_cast<WORD>(i % count);
        // The index count is one past the last tile, the smallest that is out of range. The
        // default badCell, 65535, lies beyond the cells of the maps made here, the largest having
        // 3200.
        if (i == badCell) t = count;
        b.push_back(static_cast<BYTE>(t & 0xFF));
        b.push_back(static_cast<BYTE>(t >> 8));
    }
    return b;
}

// Starts the engine for each test. The loaded tiles and map live in the globals pTile and pMap,
// which the drawing calls use without being handed them; the work surface belongs to the fixture.
class TileMapTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        StartUp();
    }
    void TearDown() override {
        if (m_pWork != nullptr) m_pWork->Release();
        pVelDraw->ReleaseMap(pMap);
        pVelDraw->ReleaseTile(pTile);
        // Cleared before the base teardown, so that nothing it runs finds pointers to released
        // data.
        pMap = nullptr;
        pTile = nullptr;
        AppTest::TearDown();
    }
    std::string Write(const std::string& name, const std::vector<BYTE>& bytes) { return m_dir.File(name, bytes); }
    void Load(WORD mapW, WORD mapH, WORD count = 7) {
        // The tiles come first: a map file holds no tile count, so its cells can only be checked
        // against the set in pTile.
        pTile = pVelDraw->pLoadTile(Write("t.til", TileFile(32, 32, count)).c_str());
        pMap = pVelDraw->pLoadMap(Write("m.map", MapFile(mapW, mapH, count)).c_str());
        ASSERT_NE(pTile, nullptr);
        ASSERT_NE(pMap, nullptr);
        // One tile more than the display each way, 672 x 512 or 21 x 16 cells, so the window can
        // move up to 31 pixels inside a composed view.
        m_pWork = pVelDraw->pCreateOffScreen(640 + 32, 480 + 32);
    }
    // Rows are lPitch bytes apart, which may be more than the surface's width.
    BYTE Work(int x, int y) const { return m_pWork->pPixels()[static_cast<std::size_t>(y) * m_pWork->lPitch() + x]; }
    BYTE Screen(int x, int y) const {
        LPDIRECTDRAWSURFACE b = pVelDraw->pGetDDSB();
        return b->pPixels()[static_cast<std::size_t>(y) * b->lPitch() + x];
    }

    TempDir m_dir;
    LPDIRECTDRAWSURFACE m_pWork = nullptr;
};

TEST_F(TileMapTest, FilesThatDoNotHoldWhatTheDrawingReadsAreRefused) {
    const std::string tileError = "STile *pLoadTile(char *pFileName)\n- Can't Load the Tile File !!";
    const std::string mapError = "SMap *pLoadMap(char *pFileName)\n- Can't Load the Map File !!";
    // A case with an empty map tests the tile loader; the others pair good tiles with a bad map.
    struct Case {
        const char* what;
        std::vector<BYTE> tiles;
        std::vector<BYTE> map;
        const std::string& error;
    } cases[] = {
        {"16 x 16 tiles", TileFile(16, 16, 4), {}, tileError},
        {"no tiles", TileFile(32, 32, 0), {}, tileError},
        {"short tile pixels", TileFile(32, 32, 4, 5), {}, tileError},
        {"short header", {32, 32}, {}, tileError},
        {"map 19 wide", TileFile(32, 32, 4), MapFile(19, 15, 4), mapError},
        {"map 14 high", TileFile(32, 32, 4), MapFile(20, 14, 4), mapError},
        {"cell beyond the set", TileFile(32, 32, 4), MapFile(20, 15, 4, 77), mapError},
        {"short cells", TileFile(32, 32, 4), [] { auto m = MapFile(20, 15, 4); m.pop_back(); return m; }(), mapError},
    };
    for (const Case& c : cases) {
        plat::headless::Reports().clear();
        STile* t = pVelDraw->pLoadTile(Write("t.til", c.tiles).c_str());
        SMap* m = nullptr;
        if (!c.map.empty()) {
            // The map is checked against t, which is released at the end of this pass. pTile is
            // therefore set only for the load, or TearDown would release the same tiles again.
            pTile = t;
            m = pVelDraw->pLoadMap(Write("m.map", c.map).c_str());
            pTile = nullptr;
        }
        EXPECT_EQ(c.map.empty() ? static_cast<void*>(t) : static_cast<void*>(m), nullptr) << c.what;
        ASSERT_EQ(plat::headless::Reports().size(), 1u) << c.what;
        EXPECT_EQ(plat::headless::Reports()[0].text, c.error) << c.what;
        pVelDraw->ReleaseTile(t);
        pVelDraw->ReleaseMap(m);
        DrainMessages();
    }
}

TEST_F(TileMapTest, AFreshMapComposesAtTheOriginAndClampsToItsEdges) {
    Load(32, 100);
    pVelDraw->PutMap(m_pWork, 0, 0, FALSE);
    EXPECT_EQ(Work(0, 0), 1);       // tile 0
    EXPECT_EQ(Work(32, 0), 2);      // tile 1
    EXPECT_EQ(Screen(0, 0), 1);
    iBack1X = 0;
    iBack1Y = 0;
    const WORD* before = pMapCellDrawn;
    // One pixel up from the top edge is clamped back to 0, and since the view has not moved, the
    // composed cells stay as they are.
    pVelDraw->ScrollMap(m_pWork, 0, -1, FALSE);
    EXPECT_EQ(iBack1Y, 0);
    EXPECT_EQ(pMapCellDrawn, before);
    // Even a step of zero pulls a position from outside back in. The map is 1024 x 3200 pixels, so
    // the furthest view starts at (384, 2720).
    iBack1X = 5000;
    iBack1Y = 5000;
    pVelDraw->ScrollMap(m_pWork, 0, 0, FALSE);
    EXPECT_EQ(iBack1X, 32 * 32 - 640);
    EXPECT_EQ(iBack1Y, 100 * 32 - 480);
}

TEST_F(TileMapTest, EveryPixelOfTheComposedViewIsItsCellsTilesPixel) {
    // Tiles of pixels that differ along each line and from line to line.
    const WORD count = 3;
    // The cast wraps sums over 255: the last pixel of tile 2 is 74 + 155 + 93 + 1 = 323, stored as
    // 67. Tiles of one colour would not show a pixel taken from the wrong place within its tile.
    auto pixel = [](int t, int y, int x) { return static_cast<BYTE>(t * 37 + y * 5 + x * 3 + 1); };
    std::vector<BYTE> tiles{32, 32, count, 0};
    for (int t = 0; t < count; ++t)
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) tiles.push_back(pixel(t, y, x));
    tiles.insert(tiles.end(), count, 0);
    pTile = pVelDraw->pLoadTile(Write("t.til", tiles).c_str());
    pMap = pVelDraw->pLoadMap(Write("m.map", MapFile(32, 100, count)).c_str());
    ASSERT_NE(pTile, nullptr);
    ASSERT_NE(pMap, nullptr);
    m_pWork = pVelDraw->pCreateOffScreen(640 + 32, 480 + 32);
    pVelDraw->PutMap(m_pWork, 64, 96, FALSE);  // the view from cell (3, 2)
    int wrong = 0;
    for (int y = 0; y < 512; ++y)
        for (int x = 0; x < 672; ++x) {
            // This is MapFile's rule, moved to the view's first cell. Work pixel (0, 0) is cell 3
            // * 32 + 2 = 98, and 98 % 3 gives tile 2.
            const int tile = ((3 + y / 32) * 32 + 2 + x / 32) % count;
            // Mismatches are all counted, but only the first five are printed.
            if (Work(x, y) != pixel(tile, y % 32, x % 32) && ++wrong <= 5)
                ADD_FAILURE() << "work pixel (" << x << ", " << y << ")";
        }
    EXPECT_EQ(wrong, 0);
}

TEST_F(TileMapTest, ThirtyOnePixelsMoveTheWindowAndTheThirtySecondRecomposes) {
    Load(32, 100);
    iBack1X = 0;
    iBack1Y = 64;
    pVelDraw->ScrollMap(m_pWork, 0, 0, FALSE);
    const WORD* composed = pMapCellDrawn;
    // Within a tile only the offset into the composed surface changes, so the screen's left edge
    // ends up showing work column 31.
    for (int i = 0; i < 31; ++i) pVelDraw->ScrollMap(m_pWork, 1, 0, FALSE);
    EXPECT_EQ(pMapCellDrawn, composed);
    EXPECT_EQ(iBack1X, 31);
    EXPECT_EQ(Screen(0, 0), Work(31, 0));
    pVelDraw->ScrollMap(m_pWork, 1, 0, FALSE);
    EXPECT_NE(pMapCellDrawn, composed);
    // At x = 32, y = 64 the view starts at column 1 of row 2, which is cell 65; 65 % 7 is tile 2,
    // drawn as 3.
    EXPECT_EQ(pMapCellDrawn, pMap->pData + 2 * 32 + 1);
    EXPECT_EQ(Work(0, 0), 1 + (2 * 32 + 1) % 7);
}

// A map of 20 x 15 tiles is exactly 640 x 480, so the range of positions is zero both ways. It
// also has fewer cells than the work surface has room for, and drawing it must still report
// nothing.
TEST_F(TileMapTest, AMapOfTheDisplaysSizeAllowsOnlyTheOrigin) {
    Load(20, 15);
    for (auto [dx, dy] : {std::pair<SHORT, SHORT>{1, 0}, {0, 1}, {-1, -1}, {300, 300}}) {
        pVelDraw->ScrollMap(m_pWork, dx, dy, FALSE);
        EXPECT_EQ(iBack1X, 0);
        EXPECT_EQ(iBack1Y, 0);
    }
    EXPECT_TRUE(plat::headless::Reports().empty());
}

}  // namespace
