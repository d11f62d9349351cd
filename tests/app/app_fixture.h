// Starts the engine the way the program does, on the headless backend, with
// the application's globals back at their start values.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include "base/globals.h"
#include "app/vel_win.h"
#include "app/win_main.h"
#include "draw/vel_draw.h"
#include "han/vel_han.h"
#include "objects/vel_list.h"
#include "objects/vel_trig.h"
#include "platform/testing/display_control.h"
#include "platform/testing/headless.h"
#include "sound/vel_music.h"
#include "sound/vel_sound.h"
#include "tests/support/fresh_start.h"

class AppTest : public ::testing::Test {
protected:
    void SetUp() override { StartAfresh(); }

    void TearDown() override {
        if (pVelWin != nullptr && pVelWin->hGetWnd() != nullptr) plat::DestroyWindow(pVelWin->hGetWnd());
        DrainMessages();
        plat::control::ResetDisplay();
    }

    // WinMain's start-up steps, without its loop, in the generated data folder.
    void StartUp() {
        ASSERT_EQ(::chdir(TYVOK_DATA_DIR), 0);
        CreateEngines();
        ASSERT_TRUE(bOpenDisplay());
    }

    static void Key(int iVirtKey, bool bDown) {
        plat::headless::SetKey(iVirtKey, bDown);
        if (bDown) OnKeyDown();
    }

    // Runs the queue dry, dispatching as the loop does; TRUE when it found the quit message.
    static bool DrainMessages() {
        plat::MSG m;
        while (plat::PeekMessage(&m)) {
            if (!plat::GetMessage(&m)) return true;
            plat::DispatchMessage(&m);
        }
        return false;
    }
};
