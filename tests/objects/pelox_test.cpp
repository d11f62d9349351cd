// The player's craft and its shots.
#include <vector>

#include "objects/explosion.h"
#include "objects/pelox.h"
#include "objects/shot_pelox.h"
#include "platform/window.h"
#include "tests/objects/objects_fixture.h"

namespace {

using namespace objtest;

// Steers the craft through simulated keys and reads the result from the globals iPeloxX, iPeloxY
// and sBack1DX, its getters and the objects it adds to the list. Calling Process on the craft
// moves it alone; a pass over the list also moves its shots. Two things happen on drawing, not in
// Process: PutSpriteDX counts down the 50 frames of protection a new craft has, and
// PutSpriteObject removes dead objects. Tests that need a vulnerable craft or the dead gone
// therefore draw first.
class PeloxTest : public ObjectsTest {
protected:
    void SetUp() override {
        ObjectsTest::SetUp();
        pSpritePelox = pMakeSet(std::vector<FrameSpec>(5, FrameSpec{12, 12, 24, 24}), 10);
        pSpriteShotPelox = pMakeSet({{2, 5, 4, 10}}, 100);
        pSpriteExplosion = pMakeSet(std::vector<FrameSpec>(22, FrameSpec{8, 8, 16, 16}), 150);
    }
    void TearDown() override {
        for (int vk : {plat::VK_LEFT, plat::VK_RIGHT, plat::VK_UP, plat::VK_DOWN, plat::VK_CONTROL, plat::VK_F11,
                       plat::VK_F12, plat::VK_ADD, plat::VK_SUBTRACT})
            plat::headless::SetKey(vk, false);
        ObjectsTest::TearDown();
    }

    CPelox* pCraft() {
        auto* p = new CPelox(250, 410, 300, 200);
        pVelList->CreateObjectTail(p);
        return p;
    }

    static std::vector<CVelObj*> Shots() {
        std::vector<CVelObj*> shots;
        for (CVelObj* p = pVelList->pGetHead(); p != nullptr; p = p->pGetNext())
            if (p->wGetID() == 400) shots.push_back(p);
        return shots;
    }

    static void Hold(int vk, bool down) { plat::headless::SetKey(vk, down); }
};

TEST_F(PeloxTest, ARefusedMoveStillBanksAndPans) {
    CPelox* p = pCraft();
    // This is so near the left edge that the step is refused, while bank and scroll are still set.
    iPeloxX = 3;
    Hold(plat::VK_LEFT, true);
    p->Process();
    EXPECT_EQ(iPeloxX, 3);
    EXPECT_EQ(sBack1DX, -1);
    EXPECT_EQ(sBack2DX, -1);
    EXPECT_EQ(p->sGetBank(), 1);
}

TEST_F(PeloxTest, LeftAndRightTogetherCancelAndPanRight) {
    CPelox* p = pCraft();
    Hold(plat::VK_LEFT, true);
    Hold(plat::VK_RIGHT, true);
    for (int i = 0; i < 5; ++i) p->Process();
    EXPECT_EQ(iPeloxX, 250);
    // Moves and bank cancel out, but the scroll step is overwritten rather than summed, so the
    // value for Right stays.
    EXPECT_EQ(sBack1DX, 1);
    EXPECT_EQ(p->sGetBank(), 0);
}

TEST_F(PeloxTest, BankingShowsItsFramesAndDriftsBack) {
    CPelox* p = pCraft();
    Hold(plat::VK_LEFT, true);
    struct Step {
        int frames;
        // The frame counts add up: the bank is 10, 11, 20, 21 and then 41 held back to 30, which
        // puts the frame changes at 11 and 21.
        WORD frame;
    } holding[] = {{10, 0}, {1, 1}, {9, 1}, {1, 2}, {20, 2}};
    for (const Step& s : holding) {
        for (int i = 0; i < s.frames; ++i) p->Process();
        EXPECT_EQ(p->GetFrame(), s.frame) << "bank " << p->sGetBank();
    }
    EXPECT_EQ(p->sGetBank(), 30);  // capped
    Hold(plat::VK_LEFT, false);
    for (int i = 0; i < 19; ++i) p->Process();
    EXPECT_EQ(p->sGetBank(), 11);
    EXPECT_EQ(p->GetFrame(), 1);
    p->Process();
    EXPECT_EQ(p->GetFrame(), 0);
    Hold(plat::VK_RIGHT, true);
    // The bank starts at 10, so 10 frames bring it to 0 and 21 more to -21, the mirror of the
    // change at 21.
    for (int i = 0; i < 10 + 21; ++i) p->Process();
    EXPECT_EQ(p->GetFrame(), 4);
}

TEST_F(PeloxTest, FireGivesAVolleyEveryTenthFrameAndAtOnceAfterARelease) {
    CPelox* p = pCraft();
    Hold(plat::VK_CONTROL, true);
    std::vector<int> volleys;
    for (int frame = 1; frame <= 25; ++frame) {
        // Only the craft is processed, so no shot moves or leaves, and a rise in the count marks a
        // volley.
        const std::size_t before = Shots().size();
        p->Process();
        if (Shots().size() > before) volleys.push_back(frame);
    }
    EXPECT_EQ(volleys, (std::vector<int>{1, 11, 21}));
    Hold(plat::VK_CONTROL, false);
    p->Process();
    Hold(plat::VK_CONTROL, true);
    const std::size_t before = Shots().size();
    // This is frame 27; without the release the next volley would wait until frame 31.
    p->Process();
    EXPECT_EQ(Shots().size(), before + 2);
}

TEST_F(PeloxTest, AVolleyIsTwoShotsBesideTheCraftThatMoveInTheSameFrame) {
    pCraft();
    Hold(plat::VK_CONTROL, true);
    // A list pass reaches the shots the craft adds during it, so they have already risen one step
    // when checked.
    pVelList->ProcessObject();
    const auto shots = Shots();
    ASSERT_EQ(shots.size(), 2u);
    int l, t, r, b;
    shots[0]->GetRect(0, &l, &t, &r, &b);
    EXPECT_EQ(l, 250 - 16 - 2);
    EXPECT_EQ(t, 410 - 27 - 5 - 5);  // 27 above the anchor, then 5 up in the same pass
    shots[1]->GetRect(0, &l, &t, &r, &b);
    EXPECT_EQ(l, 250 + 17 - 2);
}

TEST_F(PeloxTest, AShotRisesSlowlyThenFastAndLeavesWithoutAnExplosion) {
    auto* s = new CShotPelox(250, 383 + 5, 400, 200);  // as fired from a craft at y 410
    pVelList->CreateObjectTail(s);
    int l, t, r, b;
    auto anchorY = [&] {
        s->GetRect(0, &l, &t, &r, &b);
        return t + 5;
    };
    s->Process();
    EXPECT_EQ(anchorY(), 383);
    // Nine steps of 5 take the anchor from 388 to 343; after that each step is 15, reaching -2 at
    // the 32nd.
    for (int i = 2; i <= 9; ++i) s->Process();
    EXPECT_EQ(anchorY(), 343);
    for (int i = 10; i <= 32; ++i) s->Process();
    EXPECT_EQ(anchorY(), 343 - 23 * 15);
    EXPECT_TRUE(pVelList->iCountObjects() == 1);
    s->Process();  // the 33rd
    EXPECT_EQ(pVelList->iCountObjects(), 1) << "no explosion";
    // The dead shot stays in the list until this pass removes it.
    pVelList->PutSpriteObject();
    EXPECT_EQ(pVelList->iCountObjects(), 0);
}

TEST_F(PeloxTest, ShotsTradeEnergyWithEnemiesAndStonesOnly) {
    // A shot carries 30. The score grows by the energy the target loses, and an explosion follows
    // when the shot's own energy is used up: against the stone with 10 it keeps 20, so none
    // appears.
    struct Case {
        WORD target;
        int energy;
        int targetAfter;
        DWORD score;
        bool explodes;
    } cases[] = {{500, 30, 0, 30, true}, {500, 50, 20, 30, true}, {701, 10, 0, 10, false},
                 {600, 30, 30, 0, false}, {0, 30, 30, 0, false}, {400, 30, 30, 0, false}};
    const SSpriteDX* pTargetSet = pSet({{20, 20, 40, 40}});
    for (const Case& c : cases) {
        pVelList->RemoveAllObject();
        dwScore = 0;
        auto* pTarget = new CProbe("target", 250, 300, c.target, pTargetSet);
        pTarget->SetEnergy(c.energy);
        pVelList->CreateObjectTail(pTarget);
        // The first step of 5 brings it from 305 to 300, right onto the target.
        auto* s = new CShotPelox(250, 305, 400, 200);
        pVelList->CreateObjectTail(s);
        s->Process();
        EXPECT_EQ(*pTarget->pGetEnergy(), c.targetAfter) << c.target;
        EXPECT_EQ(dwScore, c.score) << c.target;
        // Spent objects still count, as no drawing pass has run: target, shot and, where one is
        // due, the explosion.
        EXPECT_EQ(pVelList->iCountObjects(), c.explodes ? 3 : 2) << c.target;
    }
}

TEST_F(PeloxTest, TheCraftBlinksWhileProtectedAndThenLosesInvincibility) {
    CPelox* p = pCraft();
    Hold(plat::VK_F11, true);  // ignored while protected: the countdown rules
    p->Process();
    Hold(plat::VK_F11, false);
    std::vector<bool> shown;
    for (int i = 0; i < 52; ++i) {
        // The buffer is cleared so that a pixel from an earlier frame cannot pass for a new one.
        ClearBack(0);
        p->PutSpriteDX();
        shown.push_back(Back(250, 410) != 0);
    }
    for (int i = 0; i < 50; ++i) EXPECT_EQ(shown[i], i % 2 == 1) << "drawn frame " << i;
    EXPECT_FALSE(p->bGetInvincible());
    EXPECT_TRUE(shown[50]);
    EXPECT_TRUE(shown[51]);
}

TEST_F(PeloxTest, ProtectionHoldsEvenAfterF11AndItsEndClearsF12) {
    CPelox* p = pCraft();
    const SSpriteDX* pEnemySet = pSet({{10, 10, 20, 20}});
    Hold(plat::VK_F11, true);
    auto* e = new CProbe("e", 250, 410, 500, pEnemySet);
    e->SetEnergy(40);
    pVelList->CreateObjectTail(e);
    p->Process();
    EXPECT_EQ(*p->pGetEnergy(), 100);
    EXPECT_EQ(*e->pGetEnergy(), 0);
    Hold(plat::VK_F11, false);
    Hold(plat::VK_F12, true);
    p->Process();
    EXPECT_TRUE(p->bGetInvincible());
    // The countdown ends while F12 is still held; no Process runs in between that could read the
    // key again.
    for (int i = 0; i < 50; ++i) p->PutSpriteDX();
    EXPECT_FALSE(p->bGetInvincible());
    Hold(plat::VK_F12, false);
}

TEST_F(PeloxTest, CollisionsPushTheCraftDownAndDestroyItWhenNotInvincible) {
    CPelox* p = pCraft();
    for (int i = 0; i < 50; ++i) p->PutSpriteDX();  // protection over
    const SSpriteDX* pEnemySet = pSet({{10, 10, 20, 20}});
    auto* e1 = new CProbe("e1", 250, 410, 500, pEnemySet);
    e1->SetEnergy(50);
    pVelList->CreateObjectTail(e1);
    dwScore = 0;
    // The craft's 100 less the enemy's 50 leaves 50; the score gains the 50 taken plus one point.
    p->Process();
    EXPECT_EQ(*p->pGetEnergy(), 50);
    EXPECT_EQ(*e1->pGetEnergy(), 0);
    EXPECT_EQ(dwScore, 1u + 50u);
    EXPECT_EQ(iPeloxY, 411);
    auto* e2 = new CProbe("e2", 250, 411, 503, pEnemySet);
    e2->SetEnergy(50);
    pVelList->CreateObjectTail(e2);
    p->Process();
    EXPECT_LE(*p->pGetEnergy(), 0);
    EXPECT_EQ(dwScore, 2u + 50u + 50u);
    // Destroyed: a big explosion of three runs at the craft.
    ASSERT_NE(pVelList->pGetTail(), nullptr);
    EXPECT_EQ(pVelList->pGetTail()->wGetID(), 13);
}

TEST_F(PeloxTest, TheLastCraftLostLeavesMinusOneSpareAndEndsPlay) {
    pVelList->SetPlayState(TRUE, 0, 100);
    CPelox* p = pCraft();
    *p->pGetEnergy() = 0;
    p->Process();
    // After this one pass the craft is out of the list and the delay has gone from 100 to 99.
    pVelList->PutSpriteObject();
    EXPECT_EQ(pVelList->cGetLife(), -1);
    EXPECT_FALSE(pVelList->bGetPlay());
    EXPECT_EQ(pVelList->wGetDelay(), 99);
    for (CVelObj* o = pVelList->pGetHead(); o != nullptr; o = o->pGetNext()) EXPECT_NE(o->wGetID(), 300);
}

TEST_F(PeloxTest, TheSpeedKeysStayWithinOneToThirty) {
    CPelox* p = pCraft();
    Hold(plat::VK_ADD, true);
    // Forty calls are enough to reach the limit of 30; one Up step then shows the speed as a
    // distance.
    for (int i = 0; i < 40; ++i) p->Process();
    Hold(plat::VK_ADD, false);
    Hold(plat::VK_UP, true);
    const int y = iPeloxY;
    p->Process();
    EXPECT_EQ(iPeloxY, y - 30);
    Hold(plat::VK_UP, false);
    Hold(plat::VK_SUBTRACT, true);
    for (int i = 0; i < 40; ++i) p->Process();
    Hold(plat::VK_SUBTRACT, false);
    Hold(plat::VK_DOWN, true);
    p->Process();
    EXPECT_EQ(iPeloxY, y - 30 + 1);
}

}  // namespace
