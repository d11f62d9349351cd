// The window's activation and teardown.
#include "platform/display.h"
#include "tests/app/app_fixture.h"

namespace {

class WindowEventsTest : public AppTest {};

TEST_F(WindowEventsTest, TheFirstActivationIsAbsorbed) {
    StartUp();
    EXPECT_TRUE(bActive);
    // StartUp has already used up the first activation, so a later one counts as a switch back to
    // the game.
    EXPECT_FALSE(bFirstActivate);
    EXPECT_TRUE(plat::headless::MusicLog().empty());
}

TEST_F(WindowEventsTest, SwitchingBackRestoresThePrimaryAndRestartsTheClock) {
    StartUp();
    OnActivateApp(FALSE);
    EXPECT_FALSE(bActive);
    // Both surfaces now report a loss, so the DD_OK answers below can only come from the restore
    // made on activation.
    plat::MarkAllSurfacesLost();
    plat::headless::AdvanceMs(5000);
    OnActivateApp(TRUE);
    EXPECT_TRUE(bActive);
    EXPECT_EQ(pVelDraw->pGetDDSP()->IsLost(), plat::DD_OK);
    EXPECT_EQ(pVelDraw->pGetDDSB()->IsLost(), plat::DD_OK);
    EXPECT_TRUE(plat::headless::Reports().empty());
}

TEST_F(WindowEventsTest, ClosingTearsEverythingDownAndQuits) {
    StartUp();
    // Some surfaces must exist first, or the count of 0 at the end would prove nothing about their
    // release.
    ASSERT_GT(plat::control::LiveSurfaces(), 0);
    plat::PostMessage(pVelWin->hGetWnd(), plat::WM_CLOSE, 0, 0);
    // The posted close is handled only here, when the queue is drained; the teardown then nulls
    // the globals checked below.
    EXPECT_TRUE(DrainMessages());
    EXPECT_EQ(pVelWin, nullptr);
    EXPECT_EQ(pVelDraw, nullptr);
    EXPECT_EQ(pVelSound, nullptr);
    EXPECT_EQ(pVelMusic, nullptr);
    EXPECT_EQ(pVelList, nullptr);
    EXPECT_EQ(pVelTrig, nullptr);
    EXPECT_EQ(pVelHan, nullptr);
    EXPECT_EQ(plat::control::LiveSurfaces(), 0);
    EXPECT_FALSE(plat::headless::bWindowOpen());
}

TEST_F(WindowEventsTest, TheCursorRequestHidesTheCursor) {
    StartUp();
    // As in Win32, TRUE ends the processing of WM_SETCURSOR, so no default cursor is put back.
    EXPECT_EQ(WndProc(pVelWin->hGetWnd(), plat::WM_SETCURSOR, 0, 0), TRUE);
}

}  // namespace
