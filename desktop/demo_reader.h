// Port: a demo read to be proved (tyvok-headless --verify, the score list):
// held to tight bounds before anything is made for it, since a demo may come
// from anyone. It holds one stage's play, so it is at most kMaxDemoBytes, its
// lines at most kMaxDemoLineBytes each and kMaxDemoLines in all, no stage
// frame beyond kMaxDemoStageFrame; the replay it asks for is bounded in turns
// of the game's loop (replayTurns). Only text: nothing here reads the data
// folder or runs the game.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/demo_lines.h"
#include "app/loop_rules.h"
#include "platform/replay/key_script.h"

inline constexpr std::size_t kMaxDemoBytes = std::size_t{4} << 20;
inline constexpr std::size_t kMaxDemoLineBytes = 256;
// An hour of play at 15 ms a frame; more lines than such a stage could give
// (a checkpoint every 66 frames, a key at most every frame or so) is no demo.
inline constexpr std::uint64_t kMaxDemoStageFrame = 240000;
inline constexpr std::size_t kMaxDemoLines = 250000;
// The turns of the loop a replay may take after the demo's lines and its end
// (a stage that ends with the last craft lost takes 100 frames to give way).
inline constexpr std::uint64_t kDemoEndDelayTurns = 300;
inline constexpr std::uint64_t kMaxDemoReplayTurns = 2 * kMaxDemoStageFrame;

struct DemoRead {
    // Empty when the demo was read; else why not, one line ("demo over 4 MB",
    // "line 12 over 256 bytes", "not a demo: no header").
    std::string refusal;
    std::optional<std::string> version;
    std::optional<int> stage;
    LoopRules rules = kLatestLoopRules;
    std::vector<std::pair<std::string, std::uint32_t>> data;  // file, CRC-32, as the header names them
    std::vector<plat::replay::ScriptEvent> events;
    std::vector<DemoStanding> checkpoints;  // in the file's order
    std::optional<DemoEnd> end;
    std::uint64_t replayTurns = 0;  // the most turns of the loop its replay may take
};

// The demo in `text` (a file's whole bytes).
DemoRead ReadDemoText(const std::string& text);
// The demo in a file: a regular file of at most kMaxDemoBytes, refused by its
// size before it is read.
DemoRead ReadDemoFile(const std::string& path);
