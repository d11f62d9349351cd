// A replay in the browser: the harness's key script on the harness's virtual
// clock, so that the page draws exactly the frames tyvok-headless draws for
// the same script. The web program sets it from the page's address before
// start-up; the web backend reads it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/replay/game_progress.h"

namespace plat::web {

struct ReplayOptions {
    std::string keyScript;      // the script's text; empty: no replay, the game runs in real time
    std::string keyScriptName;  // for messages
    std::uint32_t clockStartMs = 0;
    std::uint32_t workMs = 0;   // extra virtual milliseconds every play frame's update costs
    // Where the replay holds, the frame on the canvas, until the page lets it
    // go on: at these virtual milliseconds, and at the first frame shown once
    // the stage frame counter has reached these frames.
    std::vector<std::uint64_t> holdMs;
    std::vector<std::uint64_t> holdFrames;
    // Where the game is, for the script's times, the holds and the work's charge.
    replay::ProgressSource progress;
};

void SetReplayOptions(const ReplayOptions& options);
const ReplayOptions& GetReplayOptions();

}  // namespace plat::web
