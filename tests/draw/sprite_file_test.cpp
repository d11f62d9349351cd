// Sprite (SPR) files: decoding rows into colour-keyed frame surfaces, the
// restore after a loss, the release, and files that are short or do not fit.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "draw/sprite.h"
#include "platform/testing/display_control.h"
#include "tests/app/app_fixture.h"
#include "tests/support/files.h"

namespace {

const char* const kLoadFailed = "SSPrite *CVelDraw::pLoadSprite(char *pFileName)\n- Can't Load the Sprite File !!";
const char* const kRestoreFailed =
    "void CVelDraw::RestoreSprite(SSpriteDX *pSprite, char *pFileName)\n- Can't Open the Sprite File !!";

// The example of the format: key 253, one row of one pair, skip 3 and run 2 (7, 8).
const std::vector<BYTE> kExample = {
    0x01, 0x00,              // count 1
    0xAA, 0xBB, 0xCC, 0xDD,  // reserved
    0xFD, 0x00, 0x00, 0x00,  // key low 253
    0xFD, 0x00, 0x00, 0x00,  // key high 253
    0x02, 0x00, 0xFF, 0xFF,  // hot x 2, hot y -1
    0x05, 0x00, 0x01, 0x00,  // width 5, height 1
    0x01, 0x00,              // one pair
    0x03, 0x00, 0x02, 0x00,  // skip 3, run 2
    0x07, 0x08,
};

// Two frames of 3 x 2. Frame 0: row 0 has no pairs, row 1 is "1 2 3".
// Frame 1 (key 250-252): row 0 "skip 1, 9 9", row 1 "skip 3".
const std::vector<BYTE> kTwoFrames = {
    0x02, 0x00,                                      // count 2
    0, 0, 0, 0, 0xFD, 0, 0, 0, 0xFD, 0, 0, 0,        // frame 0: key 253-253
    0x01, 0x00, 0x01, 0x00, 0x03, 0x00, 0x02, 0x00,  // hot (1, 1), 3 x 2
    0x00, 0x00,                                      // row 0: no pairs
    0x01, 0x00, 0x00, 0x00, 0x03, 0x00, 1, 2, 3,     // row 1: skip 0, run 3
    0, 0, 0, 0, 0xFA, 0, 0, 0, 0xFC, 0, 0, 0,        // frame 1: key 250-252
    0x00, 0x00, 0x00, 0x00, 0x03, 0x00, 0x02, 0x00,  // hot (0, 0), 3 x 2
    0x01, 0x00, 0x01, 0x00, 0x02, 0x00, 9, 9,        // row 0: skip 1, run 2
    0x01, 0x00, 0x03, 0x00, 0x00, 0x00,              // row 1: skip 3, run 0
};

class SpriteFileTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        StartUp();
        plat::headless::Reports().clear();
        m_iBaseSurfaces = plat::control::LiveSurfaces();
    }
    std::string File(const std::vector<BYTE>& bytes) {
        m_Files.push_back(m_dir.File("sprite" + std::to_string(m_Files.size()) + ".spr", bytes));
        return m_Files.back();
    }

    static std::vector<BYTE> Row(const SSpriteDX& s, int y, int n) {
        const BYTE* p = s.pSurface->pPixels() + static_cast<std::size_t>(y) * s.pSurface->lPitch();
        return std::vector<BYTE>(p, p + n);
    }
    static void Fill(const SSpriteDX& s, BYTE value) {
        BYTE* p = plat::control::pPixelsForTest(s.pSurface);
        for (DWORD y = 0; y < s.pSurface->dwHeight(); ++y)
            for (LONG x = 0; x < s.pSurface->lPitch(); ++x) p[y * s.pSurface->lPitch() + x] = value;
    }
    static std::vector<std::string> Texts() {
        std::vector<std::string> out;
        for (const auto& r : plat::headless::Reports()) {
            EXPECT_EQ(r.caption, "Error !! - Galvane");
            out.push_back(r.text);
        }
        return out;
    }

    int m_iBaseSurfaces = 0;
    TempDir m_dir;
    std::vector<std::string> m_Files;
};

TEST_F(SpriteFileTest, TheExampleRowKeepsItsSkipAsKeyPixelsThatAreNotDrawn) {
    SSpriteDX* pSet = pVelDraw->pLoadSprite(File(kExample).c_str());
    ASSERT_NE(pSet, nullptr);
    EXPECT_TRUE(Texts().empty());
    EXPECT_EQ(dwSpriteCount(pSet), 1u);
    const SSpriteDX& s = pSet[0];
    EXPECT_EQ(s.sHotX, 2);
    EXPECT_EQ(s.sHotY, -1);
    EXPECT_EQ(s.sWidth, 5);
    EXPECT_EQ(s.sHeight, 1);
    ASSERT_NE(s.pSurface, nullptr);
    EXPECT_EQ(s.pSurface->dwWidth(), 5u);
    EXPECT_EQ(s.pSurface->dwHeight(), 1u);
    EXPECT_EQ(Row(s, 0, 5), (std::vector<BYTE>{253, 253, 253, 7, 8}));

    LPDIRECTDRAWSURFACE pTarget = pVelDraw->pCreateOffScreen(5, 1);
    ASSERT_NE(pTarget, nullptr);
    std::fill_n(plat::control::pPixelsForTest(pTarget), 5, BYTE{40});
    EXPECT_EQ(pTarget->BltFast(0, 0, s.pSurface, nullptr, plat::DDBLTFAST_SRCCOLORKEY | plat::DDBLTFAST_WAIT),
              plat::DD_OK);
    EXPECT_EQ(std::vector<BYTE>(pTarget->pPixels(), pTarget->pPixels() + 5), (std::vector<BYTE>{40, 40, 40, 7, 8}));
    pTarget->Release();
    pVelDraw->ReleaseSprite(pSet);
}

TEST_F(SpriteFileTest, EachFrameTakesItsOwnKeyAndARowWithoutPairsWritesNothing) {
    SSpriteDX* pSet = pVelDraw->pLoadSprite(File(kTwoFrames).c_str());
    ASSERT_NE(pSet, nullptr);
    ASSERT_EQ(dwSpriteCount(pSet), 2u);
    EXPECT_EQ(Row(pSet[0], 1, 3), (std::vector<BYTE>{1, 2, 3}));
    EXPECT_EQ(Row(pSet[1], 0, 3), (std::vector<BYTE>{250, 9, 9}));   // transparent = key low
    EXPECT_EQ(Row(pSet[1], 1, 3), (std::vector<BYTE>{250, 250, 250}));

    // Key 250-252 hides 250, 251 and 252 and nothing else.
    LPDIRECTDRAWSURFACE pTarget = pVelDraw->pCreateOffScreen(3, 2);
    ASSERT_NE(pTarget, nullptr);
    Fill(pSet[1], 0);
    plat::control::pPixelsForTest(pSet[1].pSurface)[0] = 249;
    plat::control::pPixelsForTest(pSet[1].pSurface)[1] = 252;
    plat::control::pPixelsForTest(pSet[1].pSurface)[2] = 253;
    std::fill_n(plat::control::pPixelsForTest(pTarget), 3, BYTE{40});
    pTarget->BltFast(0, 0, pSet[1].pSurface, nullptr, plat::DDBLTFAST_SRCCOLORKEY | plat::DDBLTFAST_WAIT);
    EXPECT_EQ(std::vector<BYTE>(pTarget->pPixels(), pTarget->pPixels() + 3), (std::vector<BYTE>{249, 40, 253}));
    pTarget->Release();

    // A restore rewrites the rows that have pairs and leaves a row without any alone.
    Fill(pSet[0], 77);
    pVelDraw->RestoreSprite(pSet, m_Files.back().c_str());
    EXPECT_EQ(Row(pSet[0], 0, 3), (std::vector<BYTE>{77, 77, 77}));
    EXPECT_EQ(Row(pSet[0], 1, 3), (std::vector<BYTE>{1, 2, 3}));
    EXPECT_TRUE(Texts().empty());
    pVelDraw->ReleaseSprite(pSet);
}

TEST_F(SpriteFileTest, ACountOfZeroGivesAnEmptySet) {
    SSpriteDX* pSet = pVelDraw->pLoadSprite(File({0x00, 0x00}).c_str());
    ASSERT_NE(pSet, nullptr);
    EXPECT_EQ(dwSpriteCount(pSet), 0u);
    EXPECT_EQ(plat::control::LiveSurfaces(), m_iBaseSurfaces);
    EXPECT_TRUE(Texts().empty());
    pVelDraw->ReleaseSprite(pSet);
}

TEST_F(SpriteFileTest, ARestoreRewritesEveryFrameLostOrNot) {
    SSpriteDX* pSet = pVelDraw->pLoadSprite(File(kTwoFrames).c_str());
    ASSERT_NE(pSet, nullptr);
    for (bool bLose : {false, true}) {
        Fill(pSet[0], 5);
        Fill(pSet[1], 5);
        if (bLose) plat::MarkAllSurfacesLost();
        pVelDraw->RestoreSprite(pSet, m_Files.back().c_str());
        EXPECT_EQ(Row(pSet[0], 1, 3), (std::vector<BYTE>{1, 2, 3})) << bLose;
        EXPECT_EQ(Row(pSet[1], 0, 3), (std::vector<BYTE>{250, 9, 9})) << bLose;
        EXPECT_EQ(Row(pSet[1], 1, 3), (std::vector<BYTE>{250, 250, 250})) << bLose;
        EXPECT_EQ(pSet[1].pSurface->IsLost(), plat::DD_OK);
        EXPECT_TRUE(pSet[1].pSurface->bHasColorKey());  // kept from the load
    }
    EXPECT_TRUE(Texts().empty());
    pVelDraw->ReleaseSprite(pSet);
}

TEST_F(SpriteFileTest, ReleasingASetReleasesEverySurfaceOnce) {
    SSpriteDX* pSet = pVelDraw->pLoadSprite(File(kTwoFrames).c_str());
    ASSERT_NE(pSet, nullptr);
    EXPECT_EQ(plat::control::LiveSurfaces(), m_iBaseSurfaces + 2);
    pVelDraw->ReleaseSprite(pSet);
    EXPECT_EQ(plat::control::LiveSurfaces(), m_iBaseSurfaces);
    EXPECT_EQ(dwSpriteCount(pSet), 0u);
    pVelDraw->ReleaseSprite(nullptr);

    // A record on its own releases its surface once, and a record without one is fine.
    {
        SSpriteDX s;
        s.pSurface = pVelDraw->pCreateOffScreen(4, 4);
        SSpriteDX none;
    }
    EXPECT_EQ(plat::control::LiveSurfaces(), m_iBaseSurfaces);
}

// Asked for again and again, a set keeps its own length; once released, a set
// that was asked for last has none.
TEST_F(SpriteFileTest, ASetReleasedAfterItsLengthWasAskedForHasNone) {
    SSpriteDX* pThree = pNewSpriteSet(3);
    SSpriteDX* pFive = pNewSpriteSet(5);
    EXPECT_EQ(dwSpriteCount(pThree), 3u);
    EXPECT_EQ(dwSpriteCount(pThree + 1), 0u);
    EXPECT_EQ(dwSpriteCount(pFive), 5u);
    EXPECT_EQ(dwSpriteCount(pFive), 5u);
    DeleteSpriteSet(pFive);
    EXPECT_EQ(dwSpriteCount(pFive), 0u);
    EXPECT_EQ(dwSpriteCount(pThree), 3u);
    DeleteSpriteSet(pThree);
    EXPECT_EQ(dwSpriteCount(pThree), 0u);
}

TEST_F(SpriteFileTest, MissingFilesAreReportedAndANullSetIsLeftAlone) {
    EXPECT_EQ(pVelDraw->pLoadSprite("NO-SUCH.SPR"), nullptr);
    EXPECT_EQ(Texts(), std::vector<std::string>{kLoadFailed});
    plat::headless::Reports().clear();

    pVelDraw->RestoreSprite(nullptr, "NO-SUCH.SPR");
    EXPECT_TRUE(Texts().empty());

    SSpriteDX* pSet = pVelDraw->pLoadSprite(File(kExample).c_str());
    ASSERT_NE(pSet, nullptr);
    pVelDraw->RestoreSprite(pSet, "NO-SUCH.SPR");
    EXPECT_EQ(Texts(), std::vector<std::string>{kRestoreFailed});
    pVelDraw->ReleaseSprite(pSet);
}

TEST_F(SpriteFileTest, AShortFileStopsTheLoadWithoutDecodingWhatIsNotThere) {
    // Cut the two-frame file inside each of its parts.
    const std::size_t cuts[] = {1, 2, 10, 20, 23, 27, 30, 34, 50, 60, kTwoFrames.size() - 1};
    for (std::size_t cut : cuts) {
        std::vector<BYTE> bytes(kTwoFrames.begin(), kTwoFrames.begin() + static_cast<long>(cut));
        plat::headless::Reports().clear();
        EXPECT_EQ(pVelDraw->pLoadSprite(File(bytes).c_str()), nullptr) << cut;
        EXPECT_EQ(Texts(), std::vector<std::string>{kLoadFailed}) << cut;
        EXPECT_EQ(plat::control::LiveSurfaces(), m_iBaseSurfaces) << cut;  // what was made went back
    }
}

TEST_F(SpriteFileTest, PixelsBeyondTheWidthAreNotStored) {
    // Width 5; row 0 runs 4 pixels after skip 3; row 1 skips 7, then runs 2.
    const std::vector<BYTE> wide = {
        0x01, 0x00, 0, 0, 0, 0, 0xFD, 0, 0, 0, 0xFD, 0, 0, 0,  //
        0x00, 0x00, 0x00, 0x00, 0x05, 0x00, 0x02, 0x00,        // 5 x 2
        0x01, 0x00, 0x03, 0x00, 0x04, 0x00, 1, 2, 3, 4,        // row 0
        0x02, 0x00, 0x07, 0x00, 0x00, 0x00, 0x00, 0x00, 0x02, 0x00, 5, 6,  // row 1
    };
    SSpriteDX* pSet = pVelDraw->pLoadSprite(File(wide).c_str());
    ASSERT_NE(pSet, nullptr);
    EXPECT_TRUE(Texts().empty());
    const LONG pitch = pSet[0].pSurface->lPitch();
    ASSERT_GT(pitch, 5);
    // The padding past the width keeps what a new surface holds.
    const BYTE pad = pSet[0].pSurface->pPixels()[pitch - 1];
    std::vector<BYTE> row0{253, 253, 253, 1, 2};
    row0.resize(static_cast<std::size_t>(pitch), pad);
    EXPECT_EQ(Row(pSet[0], 0, static_cast<int>(pitch)), row0);
    EXPECT_EQ(Row(pSet[0], 1, 6), (std::vector<BYTE>{253, 253, 253, 253, 253, pad}));
    pVelDraw->ReleaseSprite(pSet);
}

TEST_F(SpriteFileTest, ARestoreTouchesOnlyTheFramesTheSetHas) {
    SSpriteDX* pSet = pVelDraw->pLoadSprite(File(kExample).c_str());
    ASSERT_NE(pSet, nullptr);
    Fill(pSet[0], 5);
    // The two-frame file's first frame is 3 x 2: the restore keeps to the 5 x 1 surface.
    pVelDraw->RestoreSprite(pSet, File(kTwoFrames).c_str());
    EXPECT_TRUE(Texts().empty());
    EXPECT_EQ(Row(pSet[0], 0, 5), (std::vector<BYTE>{5, 5, 5, 5, 5}));  // its row 0 has no pairs
    EXPECT_EQ(plat::control::LiveSurfaces(), m_iBaseSurfaces + 1);
    pVelDraw->ReleaseSprite(pSet);
}

TEST_F(SpriteFileTest, AFrameSurfaceThatCannotBeRestoredIsReported) {
    SSpriteDX* pSet = pVelDraw->pLoadSprite(File(kExample).c_str());
    ASSERT_NE(pSet, nullptr);
    plat::MarkAllSurfacesLost();
    plat::control::SetRestoreFails(true);
    pVelDraw->RestoreSprite(pSet, m_Files.back().c_str());
    EXPECT_EQ(Texts(), std::vector<std::string>{"pSprite[i].pSurface->Restore()"});
    plat::control::SetRestoreFails(false);
    pVelDraw->ReleaseSprite(pSet);
}

TEST_F(SpriteFileTest, AFrameWithoutASizeStopsTheLoad) {
    std::vector<BYTE> flat = kExample;
    flat[20] = 0x00;  // height 0
    flat.resize(22);
    EXPECT_EQ(pVelDraw->pLoadSprite(File(flat).c_str()), nullptr);
    EXPECT_EQ(Texts(), std::vector<std::string>{"Can't Create Off-screen Surface !!"});
    EXPECT_EQ(plat::control::LiveSurfaces(), m_iBaseSurfaces);
}

}  // namespace
