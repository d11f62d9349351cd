// Where the game is, as a replay counts it: the key script's `@N` and `+S`
// times, the play frame a shot or a hold waits for, the updates a frame's
// simulated work is charged to. The program that runs the game gives the one
// source of it (desktop/game_progress.h, from the game's counters); the
// headless backend, the browser's replay and a demo played back ask it.
#pragma once

#include <cstdint>
#include <functional>

namespace plat::replay {

struct GameProgress {
    // The stage frame counter while a stage plays, else -1. The frame that
    // ends a stage belongs to it, though the task is the title's by its flip.
    long long playFrame = -1;
    // The stage frame counter in any task: when it has moved on (to anything
    // but 0, which is a stage's start), a play frame's update has run.
    std::uint64_t updates = 0;
    // Turns of the game's loop since start.
    std::uint64_t turns = 0;
    // A play frame is being drawn and shown.
    bool bDrawingPlayFrame = false;
};

// No source: the game is nowhere (-1, no updates, no turns).
using ProgressSource = std::function<GameProgress()>;

inline GameProgress ProgressOf(const ProgressSource& source) { return source ? source() : GameProgress{}; }

}  // namespace plat::replay
