// What the player sets and the game keeps: read from the settings file at
// every start, overridden for one run by the command line, and written back
// when the player changes something in the game (the window or the whole
// screen, the window's size).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "desktop/settings_file.h"
#include "platform/options/key_bindings.h"
#include "platform/options/video_options.h"

struct Settings {
    bool bFullscreen = true;
    int iScale = 1;         // the window in multiples of 640 x 480 when no size is kept
    int iWindowWidth = 0;   // the window's size, kept after a resize; 0: from the scale
    int iWindowHeight = 0;
    bool bSmoothScaling = true;  // fill the screen; off: whole multiples only, pixel for pixel
    bool bGrabKeyboard = true;   // on the whole screen, the game holds the keyboard
    plat::VSync vsync = plat::VSync::Auto;
    int iSfxVolume = 100;        // 0 to 100
    int iMusicVolume = 100;
    std::string soundfont;       // empty: looked for
    bool bRecord = true;         // every play kept as a demo (desktop/play_keeper.h)
    plat::KeyBindings bindings = plat::DefaultBindings();
};

inline constexpr int kMaxVolume = 100;
inline constexpr int kMinWindowWidth = 320;
inline constexpr int kMinWindowHeight = 240;

struct SettingInfo {
    std::string name;
    std::vector<std::string> comment;
};

// Every setting, in the order a new file lists them.
const std::vector<SettingInfo>& SettingTable();

// The settings a file gives, defaults for the rest. A line that cannot be
// read adds one report line naming the file, the line and what was expected,
// and its setting keeps its value from above (its default); a setting set
// again is named once. At most maxReports lines are added, the others
// counted in *pMore.
Settings ReadSettings(const SettingsFile& file, const std::string& fileName, std::vector<std::string>& reports,
                      std::size_t maxReports = SIZE_MAX, std::size_t* pMore = nullptr);

// The 1-based line of the file whose value ReadSettings takes for the
// setting (the last one it can read; else the last that names it), or 0.
int TakenLine(const SettingsFile& file, const std::string& name);

// The setting's value as the file writes it.
std::string SettingText(const Settings& settings, const std::string& name);

// Puts the settings into the file: a setting whose value differs between
// before and now is replaced in its line, which keeps its place (a line the
// game could not read stays as the player wrote it unless its setting
// changed); a setting the file lacks is appended with its comment.
void StoreSettings(const Settings& now, const Settings& before, SettingsFile& file);

// A new file: a word on what it is, then every setting with its comment.
SettingsFile NewSettingsFile(const Settings& settings);

// $XDG_CONFIG_HOME/tyvok/tyvok.cfg, by default ~/.config/tyvok/tyvok.cfg (a
// relative XDG_CONFIG_HOME counts as unset); empty without either.
std::string DefaultSettingsPath(const char* pXdgConfigHome, const char* pHome);
