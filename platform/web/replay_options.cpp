/*
 * Keeps the program's one copy of the replay settings.
 */
#include "platform/web/replay_options.h"

namespace plat::web {
namespace {

ReplayOptions g_replayOptions;

}  // namespace

void SetReplayOptions(const ReplayOptions& options) { g_replayOptions = options; }

// A later set shows through this reference.
const ReplayOptions& GetReplayOptions() { return g_replayOptions; }

}  // namespace plat::web
