// WinMain's result: 1 when the display cannot be started or a fatal report
// ended the run, 0 when the program is closed.
#include <unistd.h>

#include <functional>
#include <string>

#include "base/error.h"
#include "tests/app/app_fixture.h"

namespace {

class ExitStatusTest : public AppTest {
protected:
    // The whole program in the generated data folder, Esc on the title at 500 ms.
    int RunWinMain() {
        plat::headless::Config config;
        plat::replay::ScriptEvent esc;
        esc.at = 500;
        esc.iVirtKey = plat::VK_ESCAPE;
        esc.bDown = true;
        config.events = {esc};
        config.untilMs = 5000;
        plat::headless::Configure(std::move(config));
        EXPECT_EQ(::chdir(TYVOK_DATA_DIR), 0);
        return WinMain();
    }
};

TEST_F(ExitStatusTest, ClosingTheProgramGivesSuccess) {
    EXPECT_EQ(RunWinMain(), 0);
    EXPECT_TRUE(plat::headless::Reports().empty());
}

TEST_F(ExitStatusTest, ADisplayThatCannotStartGivesFailureAfterItsBox) {
    struct Case {
        const char* name;
        std::function<void()> breakDisplay;
        const char* text;
    };
    const Case cases[] = {
        {"no device", [] { plat::control::SetCreateFails(true); }, "DirectDrawCreate(NULL, &m_pDD, NULL)"},
        {"mode refused", [] { plat::control::SetModeRefused(true); },
         "m_pDD->SetDisplayMode(m_dwWidth, m_dwHeight, m_dwBPP)"},
    };
    for (const Case& c : cases) {
        plat::control::ResetDisplay();
        c.breakDisplay();
        EXPECT_EQ(RunWinMain(), 1) << c.name;
        ASSERT_EQ(plat::headless::Reports().size(), 1u) << c.name;
        EXPECT_EQ(plat::headless::Reports()[0].caption, "Galvane - CVelDraw Error !!") << c.name;
        EXPECT_EQ(plat::headless::Reports()[0].text, c.text) << c.name;
        EXPECT_FALSE(plat::headless::bWindowOpen()) << c.name;
        DrainMessages();
    }
}

TEST_F(ExitStatusTest, AFatalReportBeforeTheLoopGivesFailureWithoutAFrame) {
    // The report made while the engines are created (a font that cannot be
    // opened, say) posts the quit before the window exists.
    plat::headless::Configure({});
    ASSERT_EQ(::chdir(TYVOK_DATA_DIR), 0);
    ErrorMsg("File Open Error !!", kErrorCaption, TRUE);
    EXPECT_EQ(WinMain(), 1);
    EXPECT_EQ(wTask, TASK_INIT);
    EXPECT_EQ(plat::headless::ShownFrames(), 0);
}

}  // namespace
