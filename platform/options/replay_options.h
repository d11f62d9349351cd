// A replay in the browser: the harness's key script on the harness's virtual
// clock, so that the page draws exactly the frames tyvok-headless draws for
// the same script. The web program sets it from the page's address before
// start-up; the web backend reads it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace plat {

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
    // The stage frame counter while a stage plays, -1 elsewhere; the play
    // frame updates so far (what the work is charged to).
    std::function<long long()> playFrame;
    std::function<std::uint64_t()> updateCount;
    // The game loop's turns so far, for the script's `+S` lines (a demo's).
    std::function<std::uint64_t()> loopTurns;
};

void SetReplayOptions(const ReplayOptions& options);
const ReplayOptions& GetReplayOptions();

}  // namespace plat
