// The picture layers: panning clamps and the vertical loop.
#include <cstring>

#include "platform/testing/display_control.h"
#include "tests/app/app_fixture.h"

namespace {

// Values run from 0 to 250, so no row can be mistaken for the 254 used as background. Rows 251
// apart share a value: row 799 gives 46, as row 46 does.
BYTE RowValue(int row) { return static_cast<BYTE>(row % 251); }

class ScrollBackTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        StartUp();
        m_pBack1 = MakePicture(800, 0);
        m_pBack2 = MakePicture(700, 190);
    }
    void TearDown() override {
        m_pBack1->Release();
        m_pBack2->Release();
        AppTest::TearDown();
    }

    // Row r holds RowValue(r), except column 600, which holds `mark`.
    LPDIRECTDRAWSURFACE MakePicture(DWORD height, BYTE mark) {
        LPDIRECTDRAWSURFACE p = pVelDraw->pCreateOffScreen(640, height);
        for (DWORD r = 0; r < height; ++r) {
            // Rows start a pitch apart, but only the 640 visible bytes of each are set.
            std::memset(plat::control::pPixelsForTest(p) + r * p->lPitch(), RowValue(static_cast<int>(r)), 640);
            plat::control::pPixelsForTest(p)[r * p->lPitch() + 600] = mark;
        }
        return p;
    }

    BYTE Screen(int x, int y) const {
        LPDIRECTDRAWSURFACE b = pVelDraw->pGetDDSB();
        return b->pPixels()[static_cast<std::size_t>(y) * b->lPitch() + x];
    }

    LPDIRECTDRAWSURFACE m_pBack1 = nullptr;
    LPDIRECTDRAWSURFACE m_pBack2 = nullptr;
};

TEST_F(ScrollBackTest, PanningStaysWithinThePicture) {
    struct Case {
        int x;
        SHORT dx;
        int expect;
    } cases[] = {{139, 1, 140}, {140, 1, 140}, {0, -1, 0}, {70, -1, 69}, {200, 0, 140}};
    // The view is 500 columns wide, so 640 - 500 = 140 is the furthest left edge. The start at 200
    // shows that the clamp also applies without any movement.
    for (const Case& c : cases) {
        iBack1X = c.x;
        iBack1Y = 320;
        pVelDraw->ScrollBack1(m_pBack1, c.dx, 0, FALSE);
        EXPECT_EQ(iBack1X, c.expect) << c.x << " + " << c.dx;
    }
}

TEST_F(ScrollBackTest, TheViewLoopsFromTheBottomRowToTheTop) {
    struct Case {
        int y;
        SHORT dy;
        int firstRow;   // picture row on the screen's first line
        int lastRow;    // picture row on the screen's last line
        int yAfter;
    } cases[] = {
        {320, 0, 320, 799, 320},  // one copy
        {321, 0, 321, 0, 321},    // row 0 on the last line
        {0, -1, 799, 478, 799},   // wraps above the top
        {100, -1, 99, 578, 99},
    };
    // The last line shows row (yAfter + 479) % 800: from 799 that is 1278 - 800 = 478. At 320 the
    // view ends on row 799, the last position that needs no second copy.
    for (const Case& c : cases) {
        iBack1X = 0;
        iBack1Y = c.y;
        pVelDraw->bFillBack(254);
        pVelDraw->ScrollBack1(m_pBack1, 0, c.dy, FALSE);
        EXPECT_EQ(Screen(10, 0), RowValue(c.firstRow)) << c.y;
        EXPECT_EQ(Screen(10, 479), RowValue(c.lastRow)) << c.y;
        EXPECT_EQ(iBack1Y, c.yAfter);
        EXPECT_EQ(Screen(500, 0), 254) << "drawn over the side panel";
    }
}

TEST_F(ScrollBackTest, LayerTwoLetsIndex190ThroughAndLoopsAt700) {
    iBack1X = 0;
    iBack1Y = 320;
    // Layer 1 goes first because keyed pixels of layer 2 leave what is already on the surface. Its
    // top row is 320, which is what must show through at column 460.
    pVelDraw->ScrollBack1(m_pBack1, 0, 0, FALSE);
    pVelDraw->hSetColorKey(m_pBack2, 190, 190);
    iBack2X = 140;  // column 600 of the picture lands on screen column 460
    iBack2Y = 0;
    // One step up from 0 wraps to 699, the last row of this 700-row picture, and row 0 follows on
    // the next line.
    pVelDraw->ScrollBack2(m_pBack2, 0, -1, FALSE);
    EXPECT_EQ(iBack2Y, 699);
    EXPECT_EQ(Screen(10, 0), RowValue(699));
    EXPECT_EQ(Screen(10, 1), RowValue(0));
    EXPECT_EQ(Screen(460, 0), RowValue(320)) << "the keyed column shows layer 1";
}

}  // namespace
