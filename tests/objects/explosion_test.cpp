// Explosions: three calls per frame, the drift, the jump between runs, the
// run count, the kinds' frames and the invalid kind.
#include <string>
#include <vector>

#include "objects/explosion.h"
#include "tests/objects/objects_fixture.h"

namespace {

using objtest::Pixel;

using CExplosionProbe = objtest::Probe<CExplosion>;

class ExplosionTest : public ObjectsTest {
protected:
    void SetUp() override {
        ObjectsTest::SetUp();
        // 22 frames of 1 x 1 anchored on their pixel, each of its own colour.
        pSpriteExplosion = objtest::pMakeSet(std::vector<objtest::FrameSpec>(22, {0, 0, 1, 1}), 1);
    }
    // What is drawn at the anchor through the list's drawing pass.
    static BYTE DrawnAt(int x, int y) {
        ClearBack(0);
        pVelList->PutSpriteObject();
        return Back(x, y);
    }
};

TEST_F(ExplosionTest, ASmallOneShowsFrameZeroTwiceThenEachFrameThreeTimesAndDiesAtCall18) {
    auto* p = new CExplosionProbe(100, 100, 0, 1, 200);
    pVelList->CreateObjectTail(p);
    for (int call = 1; call <= 17; ++call) {
        pVelList->ProcessObject();
        const int frame = call / 3;  // 0 after calls 1-2, f after 3f to 3f + 2
        ASSERT_EQ(p->GetFrame(), frame) << "call " << call;
        ASSERT_EQ(p->iX(), 100 + frame) << "call " << call;
        ASSERT_EQ(p->iY(), 100 - frame) << "call " << call;
        ASSERT_EQ(DrawnAt(100 + frame, 100 - frame), Pixel(1, frame, 0, 0)) << "call " << call;
    }
    pVelList->ProcessObject();
    EXPECT_EQ(p->byLive(), 0);
    EXPECT_EQ(p->iX(), 106);
    EXPECT_EQ(p->iY(), 94);
    EXPECT_EQ(DrawnAt(106, 94), 0);  // not drawn there: deleted
    EXPECT_EQ(pVelList->iCountObjects(), 0);
    EXPECT_TRUE(plat::headless::Reports().empty());
}

TEST_F(ExplosionTest, ABigOneWithThreeRunsJumpsBetweenRunsAndDiesAtCall81) {
    CExplosionProbe e(100, 100, 13, 3, 200);
    int x = 100, y = 100;
    for (int call = 1; call <= 81; ++call) {
        e.Process();
        if (call % 3 == 0) {
            ++x;
            --y;
        }
        if (call == 27 || call == 54) {  // a run ends: 4 pixels each way on this call
            x += 3;
            y -= 3;
        }
        ASSERT_EQ(e.iX(), x) << "call " << call;
        ASSERT_EQ(e.iY(), y) << "call " << call;
        ASSERT_EQ(e.byLive(), call < 81 ? 1 : 0) << "call " << call;
        if (call < 81) {
            ASSERT_EQ(e.GetFrame(), 13 + (call % 27) / 3) << "call " << call;
        }
    }
    EXPECT_EQ(x, 100 + 27 + 6);
}

TEST_F(ExplosionTest, EachKindRunsItsOwnFrames) {
    struct Case {
        WORD wID;
        int frames;
    } cases[] = {{0, 6}, {6, 7}, {13, 9}};
    for (const Case& c : cases) {
        CExplosionProbe e(0, 0, c.wID, 1, 200);
        std::vector<int> seen;
        int calls = 0;
        while (e.byLive() != 0) {
            if (seen.empty() || seen.back() != e.GetFrame()) seen.push_back(e.GetFrame());
            e.Process();
            ++calls;
        }
        EXPECT_EQ(calls, 3 * c.frames) << c.wID;
        ASSERT_EQ(seen.size(), static_cast<std::size_t>(c.frames)) << c.wID;
        for (int f = 0; f < c.frames; ++f) EXPECT_EQ(seen[f], c.wID + f) << c.wID;
    }
}

TEST_F(ExplosionTest, ARunCountOfZeroMeans256Runs) {
    CExplosionProbe e(0, 0, 0, 0, 200);
    int calls = 0;
    while (e.byLive() != 0 && calls < 100000) {
        e.Process();
        ++calls;
    }
    EXPECT_EQ(calls, 256 * 18);
}

TEST_F(ExplosionTest, AnInvalidKindIsReportedAtItsThirdCallAndDrawsNothingItLacks) {
    auto* p = new CExplosionProbe(100, 100, 40, 1, 200);
    pVelList->CreateObjectTail(p);
    pVelList->ProcessObject();
    pVelList->ProcessObject();
    EXPECT_TRUE(plat::headless::Reports().empty());
    EXPECT_EQ(DrawnAt(100, 100), 0);  // sprite 40 of a 22-frame set is not there
    pVelList->ProcessObject();
    const auto& r = plat::headless::Reports();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].text, "Invalid Object Type !! : void CExplosion::PutSpriteDX(void)");
    EXPECT_EQ(r[0].caption, "Error !! - Galvane");
    EXPECT_EQ(p->GetFrame(), 40);  // the frame does not advance
    EXPECT_EQ(p->iX(), 101);       // the drift came first
    EXPECT_EQ(p->byLive(), 1);
}

TEST_F(ExplosionTest, AnExplosionIsNoTargetAndNeverLeaves) {
    // Far outside the play field it is not drawn, and it still ends by its runs only.
    CExplosionProbe e(-1000, 5000, 0, 1, 200);
    for (int call = 0; call < 17; ++call) e.Process();
    EXPECT_EQ(e.byLive(), 1);
    e.Process();
    EXPECT_EQ(e.byLive(), 0);
    EXPECT_LT(e.wGetID(), 500);
}

}  // namespace
