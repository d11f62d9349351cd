/*
 * Holds the replay options; until they are set, the script is empty and there is no replay.
 */
#include "platform/options/replay_options.h"

namespace plat {
namespace {

ReplayOptions g_replayOptions;

}  // namespace

void SetReplayOptions(const ReplayOptions& options) { g_replayOptions = options; }

const ReplayOptions& GetReplayOptions() { return g_replayOptions; }

}  // namespace plat
