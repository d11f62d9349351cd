// What a replay by the game's verifier (`tyvok-headless --verify`, one line
// of JSON on stdout; exit status 0 verified, 1 refuted, 2 not a demo) makes
// of an entry. A verifier that crashes, hangs, runs out of memory or prints
// something else refutes the demo, with that reason.
#pragma once

#include "board/child_process.h"
#include "board/store.h"

namespace board {

Outcome JudgeReplay(const ChildResult& replay, const ChildLimits& limits);

}  // namespace board
