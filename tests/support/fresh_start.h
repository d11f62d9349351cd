// The headless backend, the display's knobs and the program's globals of the
// window, the keys and the menu back at their start values, as when the
// program starts: for the tests and the benchmarks that start the game again
// and again in one process.
#pragma once

#include <utility>

#include "base/globals.h"
#include "app/lives_at_end.h"
#include "app/loop_rules.h"
#include "app/play_marks.h"
#include "platform/testing/display_control.h"
#include "platform/testing/headless.h"

inline void StartAfresh(plat::headless::Config config = {}) {
    plat::headless::Configure(std::move(config));
    plat::control::ResetDisplay();
    bActive = FALSE;
    bPause = FALSE;
    bKeyPressed = FALSE;
    bFirstActivate = TRUE;
    bFatalReport = FALSE;
    wTask = TASK_INIT;
    wMenuTask = MENU_SHOW;
    byMenu = 0;
    bMenuKeyPressed = FALSE;
    SetLoopRules(kLatestLoopRules);
    ResetLivesAtEnd();
    ResetPlayMarks();
}
