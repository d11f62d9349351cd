// The headless backend's controls and records: a virtual clock, a script of
// key and window events, the frame on the screen, and everything the game
// reported or played, for the harness and the tests.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/replay/game_progress.h"
#include "platform/replay/key_script.h"
#include "platform/types.h"

namespace plat::common {
struct GamepadState;
}

namespace plat::headless {

struct Config {
    std::vector<replay::ScriptEvent> events;
    std::uint32_t clockStartMs = 0;
    // Every play frame's update costs this much virtual time, charged at the
    // first clock read after the update (the frame clock's check).
    std::uint32_t workMs = 0;
    std::optional<std::uint64_t> untilMs;
    std::uint64_t boundMs = 30ull * 60 * 1000;
    bool bNoSound = false;
    // Where the game is, for the script's times and the work's charge (none: nowhere).
    replay::ProgressSource progress;
    // Observers: a turn of the message loop has applied its due events; a
    // frame is about to replace the one on the screen; a frame has been shown.
    // (The game's end is the program's loop hook, app/loop_hooks.h.)
    std::function<void()> onTurn;
    std::function<void()> beforePresent;
    std::function<void()> onPresent;
};

enum class End { Running, Quit, Until, Bound };

struct Report {
    std::string caption;
    std::string text;
};

struct MusicCommand {
    std::string command;
    bool bResult = false;
};

// Start afresh with this configuration (tests call it before each case).
void Configure(Config config);
const Config& CurrentConfig();

End EndReason();
// Every line of the key script has been applied.
bool bScriptFinished();
// Ends the run now, as if the window were closed (`ended` is `until`).
void EndRun();
std::uint64_t VirtualMs();
void AdvanceMs(std::uint64_t ms);

// Key state set directly (tests).
void SetKey(int iVirtKey, bool bDown);

// The frame on the screen, or empty indices before the first flip.
struct ShownFrame {
    std::vector<BYTE> indices;  // width x height, one byte a pixel, row by row
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    BYTE palette[256][3] = {};  // red, green, blue of each index
};
const ShownFrame& Screen();
const std::vector<BYTE>& ScreenIndices();
bool bWindowOpen();
// The window's title, as the game last set it.
const std::string& WindowTitle();
int ShownFrames();

// What the program asked to wait for. On this backend a wait returns at once
// and takes no virtual time: the turns of the loop and the clock reads around
// it move the clock exactly as a program that never waits.
struct Waits {
    int idle = 0;                // WaitMessageTimeout with nothing waiting
    DWORD dwLastIdleMs = 0;      // its timeout
    int sleeps = 0;              // SleepUntil
    DWORD dwLastSleepFrom = 0;   // the clock when it was asked
    DWORD dwLastSleepUntil = 0;  // the time asked for
};
const Waits& WaitsAsked();

std::vector<Report>& Reports();
std::vector<MusicCommand>& MusicLog();
std::map<std::string, int>& EffectCounts();

// Sound and music: every effect start in order, and the music's place.
struct EffectStart {
    std::string label;         // the file the buffer was loaded from
    std::uint64_t virtualMs;   // when it started
    std::uint32_t fromByte;    // where in the buffer
};
std::vector<EffectStart>& EffectStarts();
// Effect buffers sounding now.
int PlayingEffects();
// Where the open piece of music is, in milliseconds from its start, and how long it is.
std::uint64_t MusicPositionMs();
std::uint64_t MusicLengthMs();
// Closes the music device and forgets the effect starts (Configure calls it).
void ResetSound();

// Gamepad (tests): the pads' combined state from now on. The keys it holds
// enter the key state (the same table SetKey writes), and a key-down message
// goes out for each key that went down. ResetGamepad forgets the pads.
void SetGamepad(const plat::common::GamepadState& state);
void ResetGamepad();

}  // namespace plat::headless
