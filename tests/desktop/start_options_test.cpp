// The settings file and the command line together, and what a run that
// changed the window leaves for the next one.
#include <gtest/gtest.h>

#include "desktop/start_options.h"

namespace {

Settings FromFile() {
    Settings s;
    s.bFullscreen = true;
    s.iScale = 3;
    s.iWindowWidth = 1280;
    s.iWindowHeight = 960;
    s.bSmoothScaling = false;
    s.bGrabKeyboard = false;
    s.vsync = plat::VSync::Off;
    s.iSfxVolume = 40;
    s.iMusicVolume = 60;
    s.soundfont = "fonts/gm.sf2";
    s.bindings.keys[static_cast<std::size_t>(plat::Action::Fire)] = {"X"};
    return s;
}

CommandLine Command(const std::vector<std::string>& args) {
    const ParsedCommandLine p = ParseCommandLine(args);
    EXPECT_EQ(p.action, CommandAction::Run) << p.error;
    return p.options;
}

TEST(StartOptionsTest, TheFileCountsWhereTheCommandLineIsSilent) {
    const StartOptions o = CombineOptions(FromFile(), Command({}), "/home/me/.config/tyvok");
    EXPECT_FALSE(o.video.bWindowed);
    EXPECT_EQ(o.video.iScale, 3);
    EXPECT_EQ(o.video.iWindowWidth, 1280);
    EXPECT_EQ(o.video.iWindowHeight, 960);
    EXPECT_FALSE(o.video.bSmoothScaling);
    EXPECT_FALSE(o.video.bGrabKeyboard);
    EXPECT_EQ(o.video.vsync, plat::VSync::Off);
    EXPECT_EQ(o.audio.iEffectsVolume, 40);
    EXPECT_EQ(o.audio.iMusicVolume, 60);
    // A relative soundfont in the file is taken from the file's folder.
    EXPECT_EQ(o.audio.soundfont, "/home/me/.config/tyvok/fonts/gm.sf2");
    EXPECT_EQ(o.audio.soundfontFrom, "the settings");
    EXPECT_EQ(o.keys.Keys(plat::Action::Fire), std::vector<std::string>{"X"});
}

TEST(StartOptionsTest, TheCommandLineWinsForTheRun) {
    const struct {
        std::vector<std::string> args;
        bool bWindowed;
        int iScale, iWidth, iSfx, iMusic;
        plat::VSync vsync = plat::VSync::Off;
    } cases[] = {
        {{"--window"}, true, 3, 1280, 40, 60},
        {{"--scale", "2"}, true, 2, 0, 40, 60},  // the scale, not the kept size
        {{"--scale", "2", "--fullscreen"}, false, 2, 0, 40, 60},
        {{"--sfx-volume", "0", "--music-volume", "100"}, false, 3, 1280, 0, 100},
        {{"--vsync"}, false, 3, 1280, 40, 60, plat::VSync::On},
        {{"--vsync", "--no-vsync"}, false, 3, 1280, 40, 60, plat::VSync::Off},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.front());
        const StartOptions o = CombineOptions(FromFile(), Command(c.args), "/cfg");
        EXPECT_EQ(o.video.bWindowed, c.bWindowed);
        EXPECT_EQ(o.video.iScale, c.iScale);
        EXPECT_EQ(o.video.iWindowWidth, c.iWidth);
        EXPECT_EQ(o.audio.iEffectsVolume, c.iSfx);
        EXPECT_EQ(o.audio.iMusicVolume, c.iMusic);
        EXPECT_EQ(o.video.vsync, c.vsync);
    }
}

TEST(StartOptionsTest, WhatThePlayerChangedIsKept) {
    const Settings before = FromFile();
    // Nothing changed: nothing to keep.
    plat::WindowChoice none;
    none.bFullscreen = false;
    none.iWidth = 700;
    none.iHeight = 500;
    const Settings same = WithWindowChoice(before, none);
    EXPECT_TRUE(same.bFullscreen);
    EXPECT_EQ(same.iWindowWidth, 1280);
    // Alt+Enter to a window of 1600 x 1200, or a resize.
    plat::WindowChoice windowed{true, false, 1600, 1200};
    const Settings now = WithWindowChoice(before, windowed);
    EXPECT_FALSE(now.bFullscreen);
    EXPECT_EQ(now.iWindowWidth, 1600);
    EXPECT_EQ(now.iWindowHeight, 1200);
    EXPECT_EQ(now.iSfxVolume, 40);
    // A window smaller than the file takes is kept at the smallest it takes.
    const Settings tiny = WithWindowChoice(before, plat::WindowChoice{true, false, 100, 50});
    EXPECT_EQ(tiny.iWindowWidth, kMinWindowWidth);
    EXPECT_EQ(tiny.iWindowHeight, kMinWindowHeight);
}

}  // namespace
