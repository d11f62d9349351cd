// The rules every kind shares: clipped drawing, the leave test, the overlap
// test, the hit exchange; and the trigonometry tables.
#include <climits>
#include <cmath>

#include "objects/vel_trig.h"
#include "platform/testing/display_control.h"
#include "tests/objects/objects_fixture.h"

namespace {

using objtest::CProbe;
using objtest::Pixel;

TEST(VelTrigTest, TablesGiveTheDegreesTheirSineAndCosine) {
    CVelTrig trig;
    // Both angles would give 1 with the tables made, so a result of 0 shows that the lookup copes
    // with a missing table.
    EXPECT_EQ(trig.fSin(90), 0.0f);  // no tables yet
    EXPECT_EQ(trig.fCos(0), 0.0f);
    trig.MakeSin();
    trig.MakeCos();
    // Angles may be negative or beyond a full turn. They are reduced modulo 360, and the sine of a
    // negative angle is the negated sine of its size. INT_MIN is the hard case, since its absolute
    // value does not fit an int.
    struct Case {
        bool bSin;
        int iAngle;
        float f;
    } cases[] = {
        {true, 90, 1.0f},  {true, -90, -1.0f}, {true, 450, 1.0f},  {true, -30, -0.5f}, {true, 360, 0.0f},
        {true, 0, 0.0f},   {true, 270, -1.0f}, {true, -270, 1.0f}, {false, -60, 0.5f}, {false, 60, 0.5f},
        {false, 0, 1.0f},  {false, 180, -1.0f}, {false, -180, -1.0f}, {false, 720, 1.0f},
        {true, INT_MIN, -std::sin(128.0f * 0.017453292519943295f)},  // |INT_MIN| mod 360 = 128
    };
    for (const Case& c : cases) {
        const float f = c.bSin ? trig.fSin(c.iAngle) : trig.fCos(c.iAngle);
        EXPECT_NEAR(f, c.f, 1e-6f) << (c.bSin ? "sin " : "cos ") << c.iAngle;
    }
    // An exact comparison holds here because 450 mod 360 = 90, so both calls must give the same
    // value.
    EXPECT_EQ(trig.fSin(450), trig.fSin(90));
    trig.MakeSin();  // made again: same table, nothing leaked
    EXPECT_EQ(trig.fSin(90), 1.0f);
    trig.ReleaseSin();
    EXPECT_EQ(trig.fSin(90), 0.0f);
    // The two tables are independent: releasing the sine leaves the cosine usable.
    EXPECT_EQ(trig.fCos(60), 0.5f);
}

TEST(OverlapTest, RectanglesThatOnlyTouchDoNotOverlap) {
    // The right and bottom edges are exclusive. A rectangle ending at 10 and one starting at 10
    // share no pixel, while one starting at 9 shares the pixel (9, 9).
    struct Case {
        RECT a, b;
        bool bOverlap;
    } cases[] = {
        {{0, 0, 10, 10}, {10, 0, 20, 10}, false},  // side by side
        {{0, 0, 10, 10}, {0, 10, 10, 20}, false},  // one on the other
        {{0, 0, 10, 10}, {9, 9, 20, 20}, true},    // one pixel in common
        {{0, 0, 10, 10}, {2, 2, 4, 4}, true},      // inside
        {{0, 0, 10, 10}, {0, 0, 10, 10}, true},
        {{0, 0, 10, 10}, {5, 5, 5, 5}, false},     // empty
        {{0, 0, 10, 10}, {-5, 3, 30, 4}, true},    // crossing
        {{0, 0, 10, 10}, {11, 11, 12, 12}, false},
    };
    // Each pair is tried in both orders, because the answer must not depend on which rectangle
    // comes first.
    for (const Case& c : cases) {
        EXPECT_EQ(CVelObj::bOverlap(c.a, c.b) != FALSE, c.bOverlap) << c.b.left << "," << c.b.top;
        EXPECT_EQ(CVelObj::bOverlap(c.b, c.a) != FALSE, c.bOverlap) << c.b.left << "," << c.b.top;
    }
}

class VelObjTest : public ObjectsTest {};

TEST_F(VelObjTest, DrawingClipsToThePlayFieldAndTheDisplay) {
    // A 10 x 6 frame anchored at (3, 2); its pixel (0, 0) is the key.
    SSpriteDX* pFrame = pSet({{3, 2, 10, 6}});
    plat::control::pPixelsForTest(pFrame[0].pSurface)[0] = 253;
    // The corners come in pairs around each edge: some of the frame still showing, then exactly
    // nothing left, then one pixel further. At left = -10 the 10 columns end just before x = 0,
    // and at 500 they start just past the play field.
    struct Case {
        int left, top;  // where the frame's top-left corner falls
    } cases[] = {
        {100, 100}, {-4, 100}, {495, 100}, {100, 476}, {100, -3}, {-4, 476}, {495, -3},
        {500, 100}, {501, 100}, {-10, 100}, {-11, 100}, {100, 480}, {100, 481}, {100, -6}, {100, -7},
    };
    for (const Case& c : cases) {
        ClearBack(0);
        // The probe is placed by its anchor, so the anchor offset (3, 2) is added to the wanted
        // corner.
        CProbe probe("p", c.left + 3, c.top + 2, 1, pFrame);
        probe.PutSpriteDX();
        bool bAny = false;
        // The scan takes in a border of 2 pixels around the frame, to catch anything drawn outside
        // it, and is held within the 640 x 480 display so that Back is not asked for a pixel
        // outside.
        for (int y = std::max(0, c.top - 2); y < std::min(480, c.top + 8); ++y) {
            for (int x = std::max(0, c.left - 2); x < std::min(640, c.left + 12); ++x) {
                const bool bInFrame = x >= c.left && x < c.left + 10 && y >= c.top && y < c.top + 6;
                // The play field ends at x = 500 though the display goes on to 640. With the
                // corner at 495, columns 495 to 499 show and 500 to 504 must stay 0.
                const bool bVisible = bInFrame && x < 500 && !(x == c.left && y == c.top);
                // Clipping must also move the start within the frame: with the corner at -4,
                // display column 0 shows frame column 4.
                const BYTE want = bVisible ? Pixel(1, 0, x - c.left, y - c.top) : 0;
                ASSERT_EQ(Back(x, y), want) << "frame at (" << c.left << ", " << c.top << "), pixel (" << x << ", "
                                            << y << ")";
                bAny = bAny || bVisible;
            }
        }
        // The put position is the clipped corner, so a left of -4 gives 0. It is checked only when
        // some pixel was drawn.
        if (bAny) {
            EXPECT_EQ(probe.iPutX(), std::max(0, c.left)) << c.left;
            EXPECT_EQ(probe.iPutY(), std::max(0, c.top)) << c.top;
        }
    }
}

TEST_F(VelObjTest, AFrameTheSetLacksDrawsNothingAndHasAnEmptyRectangle) {
    SSpriteDX* pFrame = pSet({{3, 2, 10, 6}});
    ClearBack(0);
    CProbe probe("p", 100, 100, 1, pFrame);
    probe.SetFrame(1);
    probe.PutSpriteDX();
    for (int y = 90; y < 110; ++y)
        for (int x = 90; x < 110; ++x) ASSERT_EQ(Back(x, y), 0);
    int l, t, r, b;
    // A missing frame has no size and no anchor offset, so all four edges fall on the object's own
    // position.
    probe.GetRect(1, &l, &t, &r, &b);
    EXPECT_EQ(l, 100);
    EXPECT_EQ(t, 100);
    EXPECT_EQ(r, 100);
    EXPECT_EQ(b, 100);
    // Frame 0 gives the ordinary case: 100 - 3 = 97 and 100 - 2 = 98 for the corner, then 97 + 10
    // = 107 and 98 + 6 = 104.
    probe.GetRect(0, &l, &t, &r, &b);
    EXPECT_EQ(l, 97);
    EXPECT_EQ(t, 98);
    EXPECT_EQ(r, 107);
    EXPECT_EQ(b, 104);
}

TEST_F(VelObjTest, TheLeaveTestKillsOnlyBeyondItsMargins) {
    // 10 x 8, anchor (3, 2): margins 5 beyond the left and top, and on the
    // right and bottom the anchor beyond the edge + 5 + the frame's size.
    SSpriteDX* pFrame = pSet({{3, 2, 10, 8}});
    // On the left and top the frame's far edge counts: at x = -12 it is -12 - 3 + 10 = -5, still
    // allowed, and at -13 it is -6. On the right the anchor counts: 500 + 5 + 10 = 515 is the last
    // position that lives, and at the bottom 480 + 5 + 8 = 493.
    struct Case {
        int x, y;
        bool bDies;
    } cases[] = {
        {200, 200, false}, {-12, 200, false}, {-13, 200, true}, {200, -11, false}, {200, -12, true},
        {515, 200, false}, {516, 200, true},  {200, 493, false}, {200, 494, true},
    };
    for (const Case& c : cases) {
        CProbe probe("p", c.x, c.y, 1, pFrame);
        // bLeave does two things, returning the verdict and clearing byLive, and the two must
        // agree.
        EXPECT_EQ(probe.bLeave(0) != FALSE, c.bDies) << c.x << ", " << c.y;
        EXPECT_EQ(probe.byLive(), c.bDies ? 0 : 1) << c.x << ", " << c.y;
    }
}

TEST_F(VelObjTest, TheOwnRectangleUsesTheFrameTakenAtTheStart) {
    // Frame 0 is 2 x 2, frame 1 is 20 x 20, both anchored at their top-left.
    SSpriteDX* pFrames = pSet({{0, 0, 2, 2}, {0, 0, 20, 20}});
    CProbe active("a", 100, 100, 400, pFrames);
    CProbe target("t", 110, 110, 500, pFrames);
    // With frame 0 the active side covers 100 to 102 and misses the target at 110. With frame 1 it
    // covers 100 to 120 and reaches it. The frame comes from the argument, not from the object's
    // current frame.
    EXPECT_FALSE(active.bOverlapObject(0, &target));
    EXPECT_TRUE(active.bOverlapObject(1, &target));
    // The target's rectangle is its current frame's.
    target.MoveTo(90, 90);
    EXPECT_FALSE(active.bOverlapObject(0, &target));
    target.SetFrame(1);
    EXPECT_TRUE(active.bOverlapObject(0, &target));
}

TEST_F(VelObjTest, TheHitExchangeTradesTheSmallerEnergy) {
    CProbe enemy("e", 0, 0, 500);
    enemy.SetEnergy(50);
    CProbe shot1("s1", 0, 0, 400);
    shot1.SetEnergy(30);
    // Both sides lose the smaller of the two energies, and the score gains the same amount: 30
    // here, then 20 for the second shot, which keeps 10.
    shot1.HitExchange(&enemy, TRUE);
    EXPECT_EQ(*enemy.pGetEnergy(), 20);
    EXPECT_EQ(*shot1.pGetEnergy(), 0);
    EXPECT_EQ(dwScore, 30u);

    CProbe shot2("s2", 0, 0, 400);
    shot2.SetEnergy(30);
    shot2.HitExchange(&enemy, TRUE);
    EXPECT_EQ(*enemy.pGetEnergy(), 0);
    EXPECT_EQ(*shot2.pGetEnergy(), 10);
    EXPECT_EQ(dwScore, 50u);

    // Without its own loss (an invincible craft) the active side keeps its energy.
    struct Case {
        int a, b, wantA, wantB;
        DWORD score;
    } cases[] = {{100, 50, 100, 0, 50}, {100, 150, 100, 50, 100}, {40, 40, 40, 0, 40}};
    // With FALSE the target's loss and the score are still the smaller energy. At 100 against 150
    // the target drops to 50 and the score gains 100, while the craft stays at 100.
    for (const Case& c : cases) {
        dwScore = 0;
        CProbe craft("c", 0, 0, 300);
        craft.SetEnergy(c.a);
        CProbe target("t", 0, 0, 700);
        target.SetEnergy(c.b);
        craft.HitExchange(&target, FALSE);
        EXPECT_EQ(*craft.pGetEnergy(), c.wantA) << c.a << " vs " << c.b;
        EXPECT_EQ(*target.pGetEnergy(), c.wantB) << c.a << " vs " << c.b;
        EXPECT_EQ(dwScore, c.score) << c.a << " vs " << c.b;
    }
}

}  // namespace
