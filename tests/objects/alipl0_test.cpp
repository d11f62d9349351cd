// Enemy craft: the hover kinds' dive, hops and second dive, the sinking
// kinds' turn, the aimed pairs they fire, and destruction with its burst.
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "app/random.h"
#include "objects/alipl0.h"
#include "objects/explosion.h"
#include "objects/vel_trig.h"
#include "tests/objects/objects_fixture.h"

namespace {

using CAlipl0Probe = objtest::Probe<CAlipl0>;

// The seed whose next draw is 0: the state it leads to is 0.
std::uint32_t SeedBeforeZero() {
    // An odd number times itself is 1 modulo 8, so starting from the multiplier gives three
    // correct bits. Each step doubles them (3, 6, 12, 24, 48), which passes 32 well within the
    // five rounds. Unsigned wraparound supplies the modulo.
    std::uint32_t inv = 214013u;  // inverse of the multiplier modulo 2^32, by Newton's steps
    for (int i = 0; i < 5; ++i) inv *= 2u - 214013u * inv;
    // Solves state * 214013 + 2531011 = 0 for the state, modulo 2^32.
    return (0u - 2531011u) * inv;
}

class Alipl0Test : public ObjectsTest {
protected:
    void SetUp() override {
        ObjectsTest::SetUp();
        pVelTrig->MakeSin();
        pVelTrig->MakeCos();
        // Nine frames, one for each kind from 500 to 508. The hot points given in these sets are
        // what the tests pass to Anchor: (3, 3) for shots, (0, 0) for bursts.
        pSpriteAlipl0 = objtest::pMakeSet(std::vector<objtest::FrameSpec>(9, {16, 16, 32, 32}));
        pSpriteShotAlipl0 = objtest::pMakeSet({{3, 3, 6, 6}});
        pSpriteExplosion = objtest::pMakeSet(std::vector<objtest::FrameSpec>(22, {0, 0, 1, 1}));
        pDSBExpBig = pLoadEffect("ExpBig.WAV");
        ASSERT_NE(pDSBExpBig, nullptr);
        // A fixed seed keeps the firing draws the same on every run; a test that needs a
        // particular draw seeds again.
        SeedRandom(10);
        iPeloxX = 250;
        iPeloxY = 410;
    }
    void TearDown() override {
        // Released before the base fixture tears down what the effect was loaded through.
        ReleaseEffect(pDSBExpBig);
        ObjectsTest::TearDown();
    }

    // The craft is handed to the list, so tests keep the pointer only to step and inspect it and
    // never delete it.
    CAlipl0Probe* pCraft(int iX, int iY, WORD wID, BYTE byPattern = 0) {
        auto* p = new CAlipl0Probe(iX, iY, wID, byPattern, 200);
        pVelList->CreateObjectTail(p);
        return p;
    }
    // Keeps list order, which the shot test relies on to tell the left shot from the right.
    static std::vector<CVelObj*> Of(WORD wID) {
        std::vector<CVelObj*> out;
        for (CVelObj* p = pVelList->pGetHead(); p != nullptr; p = p->pGetNext())
            if (p->wGetID() == wID) out.push_back(p);
        return out;
    }
    // The anchor of an object drawn from a set anchored at hot (hx, hy).
    static std::pair<int, int> Anchor(CVelObj* p, int hx, int hy) {
        int l = 0, t = 0, r = 0, b = 0;
        // The rectangle starts at the anchor minus the hot point, so adding the hot point back
        // gives the position: a shot at (190, 130) has its left top at (187, 127).
        p->GetRect(p->GetFrame(), &l, &t, &r, &b);
        return {l + hx, t + hy};
    }
    static int BigBursts() { return plat::headless::EffectCounts()["ExpBig.WAV"]; }
};

TEST_F(Alipl0Test, KindsTakeTheirEnergyAndSprite) {
    for (WORD id = 500; id <= 508; ++id) {
        CAlipl0Probe c(0, 0, id, 0, 200);
        EXPECT_EQ(c.iEnergy(), id == 500 ? 30 : 50) << id;
        EXPECT_EQ(c.GetFrame(), id - 500) << id;
    }
    EXPECT_TRUE(plat::headless::Reports().empty());
}

TEST_F(Alipl0Test, HoverKindsDiveHopAroundTheSquareAndDiveOn) {
    struct Case {
        WORD id;
        int firstHopX, firstHopY;  // the step at frame 54
    };
    for (const Case& k : {Case{500, 0, -10}, Case{501, -10, 0}}) {
        CAlipl0Probe c(200, -16, k.id, 0, 200);
        for (int f = 1; f <= 50; ++f) {
            c.Process();
            ASSERT_EQ(c.iX(), 200) << k.id << " frame " << f;
            ASSERT_EQ(c.iY(), -16 + 5 * f) << k.id << " frame " << f;
        }
        const int x50 = c.iX(), y50 = c.iY();
        for (int f = 51; f <= 53; ++f) {
            c.Process();
            ASSERT_EQ(c.iX(), x50) << k.id << " frame " << f;
            ASSERT_EQ(c.iY(), y50) << k.id << " frame " << f;
        }
        c.Process();
        EXPECT_EQ(c.iX(), x50 + k.firstHopX) << k.id;
        EXPECT_EQ(c.iY(), y50 + k.firstHopY) << k.id;
        // Counts the hop at frame 54. The others fall on frames 63, 72 and so on to 495, which
        // makes 50.
        int hops = 1;
        for (int f = 55; f <= 499; ++f) {
            const int x = c.iX(), y = c.iY();
            c.Process();
            if (c.iX() != x || c.iY() != y) {
                ++hops;
                ASSERT_EQ(f % 9, 0) << k.id << " hops only every ninth frame, not at " << f;
                // A hop runs along one axis; 10 on both at once would add up to 20.
                ASSERT_EQ(std::abs(c.iX() - x) + std::abs(c.iY() - y), 10) << k.id << " frame " << f;
            }
        }
        EXPECT_EQ(hops, 50) << k.id;
        // Fifty hops are twelve laps of four and two more, so both kinds end at the corner
        // diagonally opposite their start, whichever way they set out.
        EXPECT_EQ(c.iX(), x50 - 10) << k.id;
        EXPECT_EQ(c.iY(), y50 - 10) << k.id;
        // Frame 500 starts the second dive: 5 down from y50 - 10.
        c.Process();
        EXPECT_EQ(c.iX(), x50 - 10) << k.id;
        EXPECT_EQ(c.iY(), y50 - 5) << k.id;
    }
    EXPECT_TRUE(plat::headless::Reports().empty());
}

TEST_F(Alipl0Test, SinkingKindsTurnLeftAtTheir170thFrame) {
    for (WORD id = 502; id <= 508; ++id) {
        CAlipl0Probe c(100, 0, id, 0, 200);
        for (int f = 1; f <= 169; ++f) c.Process();
        EXPECT_EQ(c.iX(), 100) << id;
        // 169 frames at 2 down each. The 170th still sinks by 2 while taking its first 5 to the
        // left, hence (95, 340).
        EXPECT_EQ(c.iY(), 338) << id;
        c.Process();
        EXPECT_EQ(c.iX(), 95) << id;
        EXPECT_EQ(c.iY(), 340) << id;
        c.Process();
        EXPECT_EQ(c.iX(), 90) << id;
    }
    EXPECT_TRUE(Of(600).empty()) << "they never fire";
}

TEST_F(Alipl0Test, HoverKindsFireAPairBelowTheirAnchorBeforeTheyMove) {
    CAlipl0Probe* c = pCraft(200, 100, 500);
    iPeloxX = 190;
    iPeloxY = 330;  // straight below the left shot's start
    c->Process();
    EXPECT_EQ(c->iY(), 105);
    const std::vector<CVelObj*> shots = Of(600);
    ASSERT_EQ(shots.size(), 2u);
    // The shots start 10 to either side and 30 below (200, 100), not below the y of 105 the craft
    // has afterwards, which shows that firing precedes the move.
    EXPECT_EQ(Anchor(shots[0], 3, 3), (std::pair<int, int>{190, 130})) << "the left one first";
    EXPECT_EQ(Anchor(shots[1], 3, 3), (std::pair<int, int>{210, 130}));
    // Both were aimed when made: the left one flies straight down.
    shots[0]->Process();
    EXPECT_EQ(Anchor(shots[0], 3, 3), (std::pair<int, int>{190, 138}));
}

TEST_F(Alipl0Test, ADrawOfZeroSkipsThatFramesPair) {
    CAlipl0Probe* c = pCraft(200, 100, 501);
    // Seeded after the craft is made, so that no draw during creation can use up the zero.
    SeedRandom(SeedBeforeZero());
    c->Process();
    EXPECT_TRUE(Of(600).empty());
    c->Process();
    EXPECT_EQ(Of(600).size(), 2u);
}

TEST_F(Alipl0Test, ACraftWornToZeroBurstsAfterMovingOnceMore) {
    CAlipl0Probe* c = pCraft(100, 100, 502);
    *c->pGetEnergy() = 0;
    // The craft sinks from 100 to 102 first, so the burst appears at the new position.
    c->Process();
    EXPECT_EQ(c->byLive(), 0);
    const std::vector<CVelObj*> bursts = Of(13);
    ASSERT_EQ(bursts.size(), 1u);
    EXPECT_EQ(Anchor(bursts[0], 0, 0), (std::pair<int, int>{100, 102}));
    EXPECT_EQ(BigBursts(), 1);
    // Processed again before a drawing pass removes it, it bursts again.
    c->Process();
    EXPECT_EQ(Of(13).size(), 2u);
    EXPECT_EQ(BigBursts(), 2);
    pVelList->PutSpriteObject();
    EXPECT_TRUE(Of(502).empty());
}

TEST_F(Alipl0Test, ACraftDestroyedAsItLeavesTheFieldVanishesSilently) {
    // The bottom limit is 480 + 5 + 32: one sinking step takes it past.
    CAlipl0Probe* c = pCraft(100, 516, 503);
    *c->pGetEnergy() = -5;
    // The step goes to 518, past the limit of 517, while the energy is already below zero; leaving
    // the field wins over bursting.
    c->Process();
    EXPECT_EQ(c->byLive(), 0);
    EXPECT_TRUE(Of(13).empty());
    EXPECT_EQ(BigBursts(), 0);
}

TEST_F(Alipl0Test, WithoutSoundTheBurstStillShows) {
    // The effect stays loaded, so the silence comes from this flag alone.
    bSoundOn = FALSE;
    CAlipl0Probe* c = pCraft(100, 100, 500);
    *c->pGetEnergy() = 0;
    c->Process();
    EXPECT_EQ(Of(13).size(), 1u);
    EXPECT_EQ(BigBursts(), 0);
}

TEST_F(Alipl0Test, AnUnknownPatternIsReportedAndTheCraftNeitherSteersNorFires) {
    for (WORD id = 500; id <= 508; ++id) {
        // Reports pile up across the loop, and r[0] must belong to this kind.
        plat::headless::Reports().clear();
        CAlipl0Probe* c = pCraft(100, 100, id, 1);
        c->Process();
        EXPECT_EQ(c->iX(), 100) << id;
        EXPECT_EQ(c->iY(), 100) << id;
        const auto& r = plat::headless::Reports();
        ASSERT_EQ(r.size(), 1u) << id;
        EXPECT_EQ(r[0].text, "Invalid Pattern !! : void CAlipl0::ProcessAlipl0" + std::to_string(id - 500) + "(void)");
        EXPECT_EQ(r[0].caption, "Error !! - Galvane");
    }
    EXPECT_TRUE(Of(600).empty());
}

TEST_F(Alipl0Test, AnUnknownKindIsReportedAtCreationAndInProcess) {
    // 509 is one past the last kind. The constructor reports it but still leaves an object that
    // can be processed, which reports once more.
    CAlipl0Probe c(100, 100, 509, 0, 200);
    c.Process();
    const auto& r = plat::headless::Reports();
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0].text,
              "Invalid Object Type !! : CAlipl0::CAlipl0(int iX, int iY, WORD wID, BYTE byPattern, BYTE byLayer)");
    EXPECT_EQ(r[1].text, "Invalid Object Type !! : void CAlipl0::Process(void)");
}

}  // namespace
