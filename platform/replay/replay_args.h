// The options of a replay on the virtual clock, in the harness's words: the
// harness's command line (tools/harness/) and the browser's replay, whose
// page passes them as a command line (web/main.cpp), read them with this one
// parser; each program then reads its own options.
//
//   --keys FILE  --clock-start MS  --work-ms N  --stage N  --no-sound
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace plat::replay {

struct ReplayArgs {
    std::string keysFile;             // the key script; empty: none
    std::uint32_t clockStartMs = 0;   // the clock's first value
    std::uint32_t workMs = 0;         // the extra virtual milliseconds of every play frame's update
    std::optional<int> stage;         // the stage a start loads, 0 to 255
    bool bNoSound = false;            // the effects device does not start
};

enum class ArgTaken {
    No,   // not a replay option: the program's own, or unknown
    Yes,  // taken, with its value; `i` is on the last word it took
    Bad,  // a replay option with a missing or bad value: `error` says which
};

// Looks at args[i].
ArgTaken TakeReplayArg(const std::vector<std::string>& args, std::size_t& i, ReplayArgs& out, std::string& error);

}  // namespace plat::replay
