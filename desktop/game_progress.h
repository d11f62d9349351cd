// Where the game is now, from its counters, for the replay's machinery
// (platform/replay/game_progress.h): the one answer the desktop's demo
// playback, the harness and the browser's start-up give.
#pragma once

#include "platform/replay/game_progress.h"

plat::replay::GameProgress GameProgressNow();
