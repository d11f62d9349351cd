// Enemy shots: the step aimed once at creation, the speed-up at frame 100,
// and the small burst once the craft has worn a shot down.
#include <vector>

#include "objects/explosion.h"
#include "objects/shot_alipl0.h"
#include "tests/objects/objects_fixture.h"

namespace {

using CShotProbe = objtest::Probe<CShotAlipl0>;

// Some shots here live on the stack and are only processed by hand. Those created with new are
// handed to pVelList, which deletes them, so the tests never do.
class ShotAlipl0Test : public ObjectsTest {
protected:
    void SetUp() override {
        ObjectsTest::SetUp();
        pSpriteShotAlipl0 = objtest::pMakeSet({{3, 3, 6, 6}});
        // The burst frames are 1 x 1 and anchored at (0, 0), so the left and top that GetRect
        // gives for a burst are its own position.
        pSpriteExplosion = objtest::pMakeSet(std::vector<objtest::FrameSpec>(22, {0, 0, 1, 1}));
        pDSBExpSmall = pLoadEffect("ExpSmall.WAV");
        ASSERT_NE(pDSBExpSmall, nullptr);
    }
    void TearDown() override {
        ReleaseEffect(pDSBExpSmall);
        ObjectsTest::TearDown();
    }
    // Walks the chain from the head. The pointers still belong to pVelList and are good only until
    // a drawing pass or a removal deletes their objects.
    static std::vector<CVelObj*> Of(WORD wID) {
        std::vector<CVelObj*> out;
        for (CVelObj* p = pVelList->pGetHead(); p != nullptr; p = p->pGetNext())
            if (p->wGetID() == wID) out.push_back(p);
        return out;
    }
};

TEST_F(ShotAlipl0Test, ItAimsOnceAtTheCraftAndSpeedsUpAwayFromZeroAtFrame100) {
    // The steps fit a pace of 10 across and 8 down, scaled by direction and cut toward zero. For
    // (30, 40) the distance is 50, so 10 * 30 / 50 = 6 and 8 * 40 / 50 = 6.4, cut to 6.
    struct Case {
        int dx, dy;        // from the shot to the craft
        int vx, vy;        // the aimed step
        int fastX, fastY;  // the step from frame 100
    };
    const Case cases[] = {
        {0, 100, 0, 8, 2, 10},      // straight below
        {100, 0, 10, 0, 12, 2},     // straight to the right
        {-100, 0, -10, 0, -12, 2},  // straight to the left
        {30, 40, 6, 6, 8, 8},
        {-30, 40, -6, 6, -8, 8},
        {50, 50, 7, 5, 9, 7},       // each component cut on its own
        {30, -40, 6, -6, 8, -8},    // above: it flies up
        {0, 0, 0, 0, 2, 2},         // made on the craft's anchor
    };
    for (const Case& c : cases) {
        // The craft must be in place before the shot is made, because the constructor reads its
        // position to aim.
        iPeloxX = 250 + c.dx;
        iPeloxY = 200 + c.dy;
        CShotProbe s(250, 200, 600, 0, 200);
        EXPECT_EQ(s.iEnergy(), 10);
        EXPECT_EQ(s.sVX(), c.vx) << c.dx << ", " << c.dy;
        EXPECT_EQ(s.sVY(), c.vy) << c.dx << ", " << c.dy;
        iPeloxX = 0;  // the craft moving on changes nothing
        iPeloxY = 0;
        // The count of frames goes on outside the field: straight down, the shot is at 200 + 99 *
        // 8 = 992 before the call that speeds it up.
        for (int f = 1; f <= 99; ++f) s.Process();
        EXPECT_EQ(s.sVX(), c.vx) << c.dx << ", " << c.dy;
        s.Process();
        EXPECT_EQ(s.sVX(), c.fastX) << c.dx << ", " << c.dy;
        EXPECT_EQ(s.sVY(), c.fastY) << c.dx << ", " << c.dy;
        s.Process();
        EXPECT_EQ(s.sVX(), c.fastX) << c.dx << ", " << c.dy << ": once only";
    }
    EXPECT_TRUE(plat::headless::Reports().empty());
}

TEST_F(ShotAlipl0Test, ItFliesItsStepAndDiesQuietlyOutOfTheField) {
    iPeloxX = 250;
    iPeloxY = 400;
    auto* s = new CShotProbe(250, 300, 600, 0, 200);
    pVelList->CreateObjectTail(s);
    s->Process();
    EXPECT_EQ(s->iY(), 308);
    while (s->byLive() == 1 && s->iY() < 1000) s->Process();
    // 300 + 24 * 8 = 492. One step earlier, at 484, the limit of 491 is not yet passed. 24 calls
    // are too few for the speed-up, so the step stays 8.
    EXPECT_EQ(s->iY(), 492) << "the first anchor below 480 + 5 + 6";
    EXPECT_TRUE(Of(0).empty());
    EXPECT_EQ(plat::headless::EffectCounts()["ExpSmall.WAV"], 0);
}

TEST_F(ShotAlipl0Test, AWornDownShotBurstsSmallAfterMovingOnceMoreAndAgainIfProcessedAgain) {
    iPeloxX = 250;
    iPeloxY = 400;
    auto* s = new CShotProbe(250, 300, 600, 0, 200);
    pVelList->CreateObjectTail(s);
    *s->pGetEnergy() = 0;
    // The move comes before the look at the energy, so the burst appears at 300 + 8 = 308.
    s->Process();
    EXPECT_EQ(s->byLive(), 0);
    std::vector<CVelObj*> bursts = Of(0);
    ASSERT_EQ(bursts.size(), 1u);
    int l = 0, t = 0, r = 0, b = 0;
    bursts[0]->GetRect(bursts[0]->GetFrame(), &l, &t, &r, &b);
    EXPECT_EQ(l, 250);
    EXPECT_EQ(t, 308);
    EXPECT_EQ(plat::headless::EffectCounts()["ExpSmall.WAV"], 1);
    // Process does not look at byLive first. No drawing pass has run, so the list still holds the
    // dead shot and s is still valid.
    s->Process();
    EXPECT_EQ(Of(0).size(), 2u);
    EXPECT_EQ(plat::headless::EffectCounts()["ExpSmall.WAV"], 2);
}

TEST_F(ShotAlipl0Test, UnknownKindsAndPatternsAreReported) {
    iPeloxX = 250;
    iPeloxY = 400;
    CShotProbe wrongKind(250, 300, 601, 0, 200);
    wrongKind.Process();
    CShotProbe wrongPattern(250, 300, 600, 2, 200);
    for (int f = 1; f <= 100; ++f) wrongPattern.Process();
    EXPECT_EQ(wrongPattern.sVY(), 8) << "no speed-up";
    const auto& r = plat::headless::Reports();
    // The wrong kind reports once in the constructor and once in Process. The wrong pattern passes
    // the constructor and reports in each of its 100 Process calls: 2 + 100 = 102.
    ASSERT_EQ(r.size(), 102u);
    EXPECT_EQ(r[0].text,
              "Invalid Object Type !! : CShotAlipl0::CShotAlipl0(int iX, int iY, WORD wID, BYTE byPattern, BYTE "
              "byLayer)");
    EXPECT_EQ(r[1].text, "Invalid Object Type !! : void CShotAlipl0::Process(void)");
    EXPECT_EQ(r[2].text, "Invalid Pattern !! : void CShotAlipl0::ProcessShotAlipl00(void)");
    EXPECT_EQ(r[2].caption, "Error !! - Galvane");
}

}  // namespace
