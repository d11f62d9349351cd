// Stones: the fall, how much they take before they burst, and a burst that
// never shows because the stone is out of the field.
#include <vector>

#include "objects/explosion.h"
#include "objects/stone.h"
#include "tests/objects/objects_fixture.h"

namespace {

using CStoneProbe = objtest::Probe<CStone>;

class StoneTest : public ObjectsTest {
protected:
    void SetUp() override {
        ObjectsTest::SetUp();
        // Frame 0 is 24 x 24 and frame 1 is 32 x 32, both anchored at their centre. The 24 goes
        // into the bottom limit that the leaving test works out.
        pSpriteStone = objtest::pMakeSet({{12, 12, 24, 24}, {16, 16, 32, 32}});
        pSpriteExplosion = objtest::pMakeSet(std::vector<objtest::FrameSpec>(22, {0, 0, 1, 1}));
        pDSBExpBig = pLoadEffect("ExpBig.WAV");
        ASSERT_NE(pDSBExpBig, nullptr);
    }
    void TearDown() override {
        ReleaseEffect(pDSBExpBig);
        ObjectsTest::TearDown();
    }
    // Counts the objects with identifier 13, the one a stone's burst carries. A burst stays in the
    // list until it is removed, so the count adds up over several Process calls.
    static int Bursts() {
        int n = 0;
        for (CVelObj* p = pVelList->pGetHead(); p != nullptr; p = p->pGetNext()) n += p->wGetID() == 13 ? 1 : 0;
        return n;
    }
    static int BigSounds() { return plat::headless::EffectCounts()["ExpBig.WAV"]; }
};

TEST_F(StoneTest, ItFallsFivePixelsAFrameStraightDown) {
    CStoneProbe s(200, 0, 700, 0, 200);
    s.Process();
    EXPECT_EQ(s.iX(), 200);
    EXPECT_EQ(s.iY(), 5);
    for (int f = 2; f <= 50; ++f) s.Process();
    EXPECT_EQ(s.iX(), 200);
    EXPECT_EQ(s.iY(), 250);
    EXPECT_EQ(s.GetFrame(), 0);
}

TEST_F(StoneTest, EachKindBurstsAtTheFirstProcessAfterItsEnergyIsTaken) {
    // A probe of energy 10 wears the stone down in hit exchanges, as a craft shot does.
    struct Case {
        WORD id;
        int hits;
    };
    // Each hit takes 10, so the hit counts stand for starting energies of 30 for kind 700 and 50
    // for kind 701.
    for (const Case& c : {Case{700, 3}, Case{701, 5}}) {
        // Clears the stone, its bursts and the sound counts of the case before. dwScore is left
        // alone on purpose of the total checked after the loop.
        pVelList->RemoveAllObject();
        plat::headless::EffectCounts().clear();
        auto* s = new CStoneProbe(200, 100, c.id, 0, 200);
        pVelList->CreateObjectTail(s);
        objtest::CProbe hitter("shot", 0, 0, 400);
        for (int h = 1; h <= c.hits; ++h) {
            ASSERT_EQ(Bursts(), 0) << c.id << " hit " << h;
            // The stone is processed before each hit, so the last hit leaves it at zero energy
            // with no Process call yet to notice it.
            s->Process();
            // The exchange costs the hitter its energy too, so it is filled up again before every
            // hit.
            hitter.SetEnergy(10);
            hitter.HitExchange(s, TRUE);
        }
        EXPECT_EQ(s->iEnergy(), 0) << c.id;
        EXPECT_EQ(s->byLive(), 1) << c.id << ": it looks at its energy in its own Process";
        s->Process();
        EXPECT_EQ(s->byLive(), 0) << c.id;
        EXPECT_EQ(Bursts(), 1) << c.id;
        EXPECT_EQ(BigSounds(), 1) << c.id;
        // Processed once more before a drawing pass: another burst.
        s->Process();
        EXPECT_EQ(Bursts(), 2) << c.id;
        EXPECT_EQ(BigSounds(), 2) << c.id;
    }
    // 3 * 10 for the first stone and 5 * 10 for the second. The bursts themselves, even the
    // repeated ones, add nothing.
    EXPECT_EQ(dwScore, 80u);
}

TEST_F(StoneTest, AStoneDestroyedAsItLeavesTheFieldVanishesSilently) {
    // The bottom limit is 480 + 5 + 24.
    auto* s = new CStoneProbe(200, 505, 700, 0, 200);
    pVelList->CreateObjectTail(s);
    *s->pGetEnergy() = 0;
    // The stone falls from 505 to 510, past the limit of 509, in the same call that would find its
    // energy at zero. Leaving the field wins, so there is neither burst nor sound.
    s->Process();
    EXPECT_EQ(s->byLive(), 0);
    EXPECT_EQ(Bursts(), 0);
    EXPECT_EQ(BigSounds(), 0);
}

TEST_F(StoneTest, ReportsKeepTheirOwnWording) {
    CStoneProbe wrongKind(200, 100, 702, 0, 200);
    wrongKind.Process();
    CStoneProbe still0(200, 100, 700, 1, 200);
    // An unknown pattern is reported by Process alone and the stone does not move, which is why
    // its y stays 100 below.
    still0.Process();
    CStoneProbe still1(200, 100, 701, 1, 200);
    still1.Process();
    EXPECT_EQ(still0.iY(), 100);
    EXPECT_EQ(still1.iY(), 100);
    const auto& r = plat::headless::Reports();
    // Two reports come from the wrong kind, one from its constructor and one from Process, and one
    // from each stone with the wrong pattern: 2 + 1 + 1 = 4.
    ASSERT_EQ(r.size(), 4u);
    EXPECT_EQ(r[0].text, "Invalid Object Type !! : CStone::CStone(int iX, int iY, WORD wID, BYTE byPattern, BYTE byLayer)");
    EXPECT_EQ(r[1].text, "Invalid Object Type !! : void CStone::Process(void)");
    EXPECT_EQ(r[2].text, "Invalid Pattern !! : void CAlipl0::ProcessStone0(void)");
    EXPECT_EQ(r[3].text, "Invalid Pattern !! : void CAlipl0::ProcessStone1(void)");
    EXPECT_EQ(r[3].caption, "Error !! - Galvane");
}

}  // namespace
