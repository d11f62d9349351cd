// The error path: the box, the quit request, the bounded formatting.
#include <string>

#include "base/error.h"
#include "tests/app/app_fixture.h"

namespace {

class ErrorTest : public AppTest {};

TEST_F(ErrorTest, WithoutTheWindowHolderNoBoxIsShownButQuitIsPosted) {
    CVelWin* saved = pVelWin;
    pVelWin = nullptr;
    EXPECT_EQ(ErrorMsg("text", "caption", TRUE), TRUE);
    EXPECT_TRUE(plat::headless::Reports().empty());
    // Put back before the ASSERT below, which leaves the test at once when it fails; TearDown
    // needs the pointer.
    pVelWin = saved;
    plat::MSG m;
    ASSERT_TRUE(plat::PeekMessage(&m));
    EXPECT_EQ(m.message, plat::WM_QUIT);
    // Peeking left the quit pending; GetMessage takes it and clears it, so TearDown finds none.
    EXPECT_FALSE(plat::GetMessage(&m));
}

TEST_F(ErrorTest, ANonFatalReportShowsTheBoxAndGoesOn) {
    StartUp();
    EXPECT_EQ(ErrorMsg("Can't Create Palette !!", "Error - Galvane !!", FALSE), FALSE);
    ASSERT_EQ(plat::headless::Reports().size(), 1u);
    EXPECT_EQ(plat::headless::Reports()[0].caption, "Error - Galvane !!");
    plat::MSG m;
    // The empty queue shows that FALSE as the last argument posted no quit.
    EXPECT_FALSE(plat::PeekMessage(&m));
}

TEST_F(ErrorTest, ErrorVarFormatsAndNeverWritesPastItsBuffer) {
    StartUp();
    ErrorVar("Can't load %s (%d)", "ExpBig.WAV", 3);
    // Of the 300 characters 99 are kept, which with the terminator makes 100 bytes.
    ErrorVar("%s", std::string(300, 'x').c_str());
    ASSERT_EQ(plat::headless::Reports().size(), 2u);
    EXPECT_EQ(plat::headless::Reports()[0].text, "Can't load ExpBig.WAV (3)");
    EXPECT_EQ(plat::headless::Reports()[0].caption, "Error !! - Galvane");
    EXPECT_EQ(plat::headless::Reports()[1].text, std::string(99, 'x'));
}

}  // namespace
