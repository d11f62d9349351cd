// The display engine: start-up failures, off-screen surfaces and their memory,
// locking while the primary is lost, flipping.
#include <string>

#include "base/error.h"
#include "tests/app/app_fixture.h"

namespace {

// The fixture does not start the engine: the tests call StartUp themselves, because memory limits
// have to be set before it runs.
class VelDrawTest : public AppTest {};

TEST_F(VelDrawTest, StartUpFailuresShowTheFailedCallAndDestroyTheWindow) {
    struct Case {
        // The report quotes the failed call as it is written in the source, so text must match it
        // to the letter. The 1000 bytes of video memory in the last case cannot hold even one 640
        // x 480 surface of 307,200 bytes.
        void (*setup)();
        const char* text;
    } cases[] = {
        {[] { plat::control::SetCreateFails(true); }, "DirectDrawCreate(NULL, &m_pDD, NULL)"},
        {[] { plat::control::SetModeRefused(true); }, "m_pDD->SetDisplayMode(m_dwWidth, m_dwHeight, m_dwBPP)"},
        {[] { plat::control::SetVideoMemory(1000); }, "m_pDD->CreateSurface(&m_DDSD, &m_pDDSP, NULL)"},
    };
    for (const Case& c : cases) {
        // The previous pass tore the engine down and left its failure switched on. Nothing in this
        // loop switches it off, so each case relies on SetUp for a fresh state.
        SetUp();
        c.setup();
        // Built by hand up to bInit, the step that has to fail here, rather than through StartUp.
        pVelWin = new CVelWin();
        pVelDraw = new CVelDraw(640, 480, 8);
        ASSERT_TRUE(pVelWin->bRegisterClass(kClassName));
        // A window procedure that tears down only what this test made.
        ASSERT_NE(pVelWin->hCreateWindow(kClassName), nullptr);
        EXPECT_FALSE(pVelDraw->bInit(pVelWin->hGetWnd()));
        ASSERT_EQ(plat::headless::Reports().size(), 1u) << c.text;
        EXPECT_EQ(plat::headless::Reports()[0].caption, "Galvane - CVelDraw Error !!");
        EXPECT_EQ(plat::headless::Reports()[0].text, c.text);
        EXPECT_FALSE(plat::headless::bWindowOpen());
        EXPECT_EQ(pVelDraw, nullptr);  // the teardown ran
        // Surfaces made before the failing call must be released too.
        EXPECT_EQ(plat::control::LiveSurfaces(), 0);
        DrainMessages();
    }
}

TEST_F(VelDrawTest, OffScreenSurfacesFallBackToSystemMemoryWithoutAMessage) {
    // Room for two surfaces of the display's size at one byte a pixel, and 64 KB over. The small
    // surface needs 10,000 bytes and fits in the rest; the big one needs 512,000 and has to go to
    // system memory.
    plat::control::SetVideoMemory(640 * 480 * 2 + 64 * 1024);
    StartUp();
    LPDIRECTDRAWSURFACE small = pVelDraw->pCreateOffScreen(100, 100);
    LPDIRECTDRAWSURFACE big = pVelDraw->pCreateOffScreen(640, 800);
    ASSERT_NE(small, nullptr);
    ASSERT_NE(big, nullptr);
    EXPECT_TRUE(small->bInVideoMemory());
    EXPECT_FALSE(big->bInVideoMemory());
    EXPECT_TRUE(plat::headless::Reports().empty());
    small->Release();
    big->Release();
}

TEST_F(VelDrawTest, ASurfaceThatCannotBeMadeIsReported) {
    // A size no display gives, and one larger than both memories left.
    const struct {
        const char* what;
        DWORD w, h;
    } cases[] = {{"no width", 0, 10}, {"more than video and system memory hold", 640, 480}};
    plat::control::SetVideoMemory(640 * 480 * 2 + 64 * 1024);
    // The 640 x 480 case needs 307,200 bytes, more than either the 65,536 left in video memory or
    // the 204,800 of system memory.
    plat::control::SetSystemMemory(200 * 1024);
    StartUp();
    for (const auto& c : cases) {
        plat::headless::Reports().clear();
        EXPECT_EQ(pVelDraw->pCreateOffScreen(c.w, c.h), nullptr) << c.what;
        ASSERT_EQ(plat::headless::Reports().size(), 1u) << c.what;
        EXPECT_EQ(plat::headless::Reports()[0].text, "Can't Create Off-screen Surface !!");
        EXPECT_EQ(plat::headless::Reports()[0].caption, "Error !! - Galvane");
        DrainMessages();
    }
    // What fits in system memory is still made there.
    LPDIRECTDRAWSURFACE p = pVelDraw->pCreateOffScreen(320, 240);
    ASSERT_NE(p, nullptr);
    // It takes 76,800 bytes, too many for the video memory left but well within system memory.
    EXPECT_FALSE(p->bInVideoMemory());
    p->Release();
}

TEST_F(VelDrawTest, LockingWhileThePrimaryIsLostRestoresItFirst) {
    StartUp();
    // An odd width, so that the pitch is larger than the width and the two cannot be confused
    // below.
    LPDIRECTDRAWSURFACE p = pVelDraw->pCreateOffScreen(33, 7);
    plat::MarkAllSurfacesLost();
    // Only p is restored by hand, so if the primary is found whole after the lock, Lock has
    // restored it.
    ASSERT_EQ(p->Restore(), plat::DD_OK);
    ASSERT_TRUE(pVelDraw->Lock(p));
    EXPECT_EQ(pVelDraw->pGetDDSP()->IsLost(), plat::DD_OK);
    // The description belongs to the engine and is filled in by Lock, so it holds the values of
    // the surface locked last.
    EXPECT_EQ(pVelDraw->GetDDSD().lPitch, p->lPitch());
    EXPECT_GT(pVelDraw->GetDDSD().lPitch, 33);
    pVelDraw->Unlock(p);
    EXPECT_TRUE(plat::headless::Reports().empty());

    plat::MarkAllSurfacesLost();  // p stays lost: the lock fails and says so
    EXPECT_FALSE(pVelDraw->Lock(p));
    ASSERT_EQ(plat::headless::Reports().size(), 1u);
    EXPECT_EQ(plat::headless::Reports()[0].text, "pDDS->Lock(NULL, &m_DDSD, DDLOCK_WAIT, NULL);");
    p->Release();
}

TEST_F(VelDrawTest, FlipShowsTheBackBufferRetriesWhileDrawingAndGivesUpWhenLost) {
    StartUp();
    pVelDraw->bFillBack(42);
    // The first three attempts answer that drawing is still going on. Flip has to try again until
    // one succeeds, and that counts as a single shown frame.
    plat::control::SetStillDrawingFlips(3);
    const int shown = plat::headless::ShownFrames();
    pVelDraw->Flip();
    EXPECT_EQ(plat::headless::ShownFrames(), shown + 1);
    EXPECT_EQ(plat::headless::ScreenIndices()[0], 42);

    plat::MarkAllSurfacesLost();
    // A lost surface must end the retries. This frame is dropped, and the restored primary is
    // ready for the next one.
    pVelDraw->Flip();
    EXPECT_EQ(plat::headless::ShownFrames(), shown + 1);  // not shown
    EXPECT_EQ(pVelDraw->pGetDDSP()->IsLost(), plat::DD_OK);  // but restored
}

}  // namespace
