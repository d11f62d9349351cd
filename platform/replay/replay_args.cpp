/*
 * Reads one replay option at a time from a word list into the caller's ReplayArgs, checking the
 * value before it reports the word as taken.
 */
#include "platform/replay/replay_args.h"

#include "util/parse.h"

namespace plat::replay {

ArgTaken TakeReplayArg(const std::vector<std::string>& args, std::size_t& i, ReplayArgs& out, std::string& error) {
    const std::string& a = args[i];
    if (a == "--no-sound") {
        out.bNoSound = true;
        return ArgTaken::Yes;
    }
    if (a != "--keys" && a != "--clock-start" && a != "--work-ms" && a != "--stage") return ArgTaken::No;
    if (i + 1 >= args.size()) {
        error = a + " needs a value";
        return ArgTaken::Bad;
    }
    // Steps onto the value, so that a caller's own ++i lands on the next option: with --stage at i
    // = 3, i is 4 on return.
    const std::string& v = args[++i];
    bool bGood = true;
    if (a == "--keys") {
        out.keysFile = v;
    } else if (a == "--clock-start") {
        bGood = util::bParseNumber(v, out.clockStartMs);
    } else if (a == "--work-ms") {
        bGood = util::bParseNumber(v, out.workMs);
    } else {
        int stage = 0;
        bGood = util::bParseNumber(v, stage) && stage >= 0 && stage <= 255;
        out.stage = stage;
    }
    if (!bGood) {
        error = "bad value for " + a + ": " + v;
        return ArgTaken::Bad;
    }
    return ArgTaken::Yes;
}

}  // namespace plat::replay
