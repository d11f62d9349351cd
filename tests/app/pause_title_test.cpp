// The window's title says the game is paused while it is, whichever key ends
// the pause; the picture stays as it was.
#include "platform/testing/headless.h"
#include "tests/app/app_fixture.h"

namespace {

using plat::VK_ESCAPE;
using plat::VK_F1;

class PauseTitleTest : public AppTest {
protected:
    void TearDown() override {
        for (int vk : {VK_ESCAPE, VK_F1}) plat::headless::SetKey(vk, false);
        AppTest::TearDown();
    }
    static void Tap(int iVirtKey) {
        Key(iVirtKey, true);
        plat::headless::SetKey(iVirtKey, false);
        OnKeyUp();
    }
};

TEST_F(PauseTitleTest, TheTitleNamesThePauseUntilF1OrEscEndsIt) {
    StartUp();
    ASSERT_EQ(plat::headless::WindowTitle(), "WinTyvoK");
    for (int vkEnd : {VK_F1, VK_ESCAPE}) {
        const int shownBefore = plat::headless::ShownFrames();
        Tap(VK_F1);
        EXPECT_TRUE(bPause);
        EXPECT_EQ(plat::headless::WindowTitle(), "WinTyvoK (paused)");
        EXPECT_EQ(plat::headless::ShownFrames(), shownBefore) << "the picture stays";
        Tap(vkEnd);
        EXPECT_FALSE(bPause);
        EXPECT_EQ(plat::headless::WindowTitle(), "WinTyvoK") << vkEnd;
    }
}

}  // namespace
