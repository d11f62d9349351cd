// Ground objects: which frames they move on, the drift against the craft's
// scroll step, the leave test and the invalid kind.
#include <vector>

#include "objects/ground.h"
#include "objects/pelox.h"
#include "platform/window.h"
#include "tests/objects/objects_fixture.h"

namespace {

using CGroundProbe = objtest::Probe<CGround>;

// Steps ground objects one frame at a time and checks position, energy and live flag. Most tests
// call Process directly on a probe outside the list; those that depend on processing order or
// drawing put objects in the list and run a pass. Sideways drift comes from the global sBack1DX,
// which the craft also writes, so it starts and ends at zero.
class GroundTest : public ObjectsTest {
protected:
    void SetUp() override {
        ObjectsTest::SetUp();
        pSpriteGround = objtest::pMakeSet(std::vector<objtest::FrameSpec>(7, {10, 8, 20, 16}));
        sBack1DX = 0;
    }
    // A failed ASSERT leaves the test body at once, so the key and the scroll step are put back
    // here as well.
    void TearDown() override {
        plat::headless::SetKey(plat::VK_LEFT, false);
        sBack1DX = 0;
        ObjectsTest::TearDown();
    }
};

TEST_F(GroundTest, LightKindsMoveEveryFrameHeavyOnesRestOnEveryFourth) {
    struct Case {
        WORD id;
        int energy;
        bool bRests;
    };
    for (const Case& c : {Case{0, 100, false}, Case{1, 100, false}, Case{2, 1000, true}, Case{3, 1000, true},
                          Case{4, 1000, true}, Case{5, 1000, true}, Case{6, 1000, true}}) {
        CGroundProbe g(100, 50, c.id, 0);
        EXPECT_EQ(g.iEnergy(), c.energy) << c.id;
        int y = 50;
        for (int age = 1; age <= 12; ++age) {
            g.Process();
            // Heavy kinds skip ages 4, 8 and 12, so twelve frames give 9 steps and end at 59,
            // against 62 for light ones.
            if (!c.bRests || age % 4 != 0) ++y;
            ASSERT_EQ(g.iY(), y) << "kind " << c.id << " age " << age;
            ASSERT_EQ(g.iX(), 100) << "kind " << c.id << " age " << age;
        }
        EXPECT_EQ(y, c.bRests ? 59 : 62);
    }
    EXPECT_TRUE(plat::headless::Reports().empty());
}

TEST_F(GroundTest, ItDriftsAgainstTheScrollStepOnItsMovingFramesOnly) {
    CGroundProbe light(100, 50, 0, 0);
    CGroundProbe heavy(100, 50, 2, 0);
    sBack1DX = -1;  // Left held: the ground slides right
    for (int age = 1; age <= 4; ++age) {
        light.Process();
        heavy.Process();
    }
    EXPECT_EQ(light.iX(), 104);
    // The heavy kind rests at age 4 and takes no drift then either, so it has 3 sideways steps
    // against 4.
    EXPECT_EQ(heavy.iX(), 103);
    sBack1DX = 1;
    light.Process();
    EXPECT_EQ(light.iX(), 103);
}

TEST_F(GroundTest, ItDiesOnceItsAnchorIsBelowTheDisplayByMarginAndFrame) {
    // Alive with the anchor at 480 + 5 + 16; one further step and it is gone.
    CGroundProbe g(100, 480 + 5 + 16 - 1, 0, 0);
    // The two steps take the anchor from 500 to 501, the last live position, and then to 502.
    g.Process();
    EXPECT_EQ(g.byLive(), 1);
    g.Process();
    EXPECT_EQ(g.byLive(), 0);
}

TEST_F(GroundTest, FromTheBottomEdgeItSinksAwayAndDiesAfterHotYPlusSixMoves) {
    CGroundProbe g(100, 480 + 16 - 8, 0, 0);
    int moves = 0;
    while (g.byLive() == 1 && moves < 100) {
        g.Process();
        ++moves;
    }
    EXPECT_EQ(moves, 8 + 6);
}

TEST_F(GroundTest, AheadOfTheCraftItDriftsOneFrameLater) {
    pSpritePelox = objtest::pMakeSet(std::vector<objtest::FrameSpec>(5, {12, 12, 24, 24}));
    pSpriteShotPelox = objtest::pMakeSet({{2, 5, 4, 10}});
    auto* pAhead = new CGroundProbe(100, 50, 0, 0);
    pVelList->CreateObjectTail(new CPelox(250, 410, 300, 200));
    auto* pBehind = new CGroundProbe(100, 50, 0, 0);
    pVelList->CreateObjectHead(pAhead);
    pVelList->CreateObjectTail(pBehind);
    plat::headless::SetKey(plat::VK_LEFT, true);
    // The pass runs from head to tail: pAhead still reads a scroll step of 0, then the craft sets
    // it to -1, and pBehind reads the new value.
    pVelList->ProcessObject();
    EXPECT_EQ(pAhead->iX(), 100);
    EXPECT_EQ(pBehind->iX(), 101);
    plat::headless::SetKey(plat::VK_LEFT, false);
    // Now pAhead reads the -1 left from the previous frame, while pBehind reads the 0 the craft
    // has just written.
    pVelList->ProcessObject();
    EXPECT_EQ(pAhead->iX(), 101);
    EXPECT_EQ(pBehind->iX(), 101);
}

TEST_F(GroundTest, AnInvalidKindIsReportedAtCreationAndAtEveryProcessAndStaysPut) {
    CGroundProbe g(100, 50, 7, 0);
    g.Process();
    g.Process();
    EXPECT_EQ(g.iY(), 50);
    const auto& r = plat::headless::Reports();
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[0].text, "Invalid Object Type !! : CGround::CGround(int iX, int iY, WORD wID, BYTE byLayer)");
    EXPECT_EQ(r[1].text, "Invalid Object Type !! : void CGround::Process(void)");
    EXPECT_EQ(r[2].text, r[1].text);
    EXPECT_EQ(r[0].caption, "Error !! - Galvane");
}

TEST_F(GroundTest, ItIsDrawnAsItsKindsSprite) {
    pVelList->CreateObjectTail(new CGround(100, 50, 4, 0));
    ClearBack(0);
    pVelList->PutSpriteObject();
    // The anchor (100, 50) less the hot spot (10, 8) puts the top left corner at (90, 42); kind 4
    // picks frame 4.
    EXPECT_EQ(Back(90, 42), objtest::Pixel(1, 4, 0, 0));
    EXPECT_EQ(Back(109, 57), objtest::Pixel(1, 4, 19, 15));
}

}  // namespace
