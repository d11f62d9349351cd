// Port: the rules of the game's loop a run follows. The port mended two
// faults of the original's loop: a pause that ended left the frame clock
// behind (the stage then raced to make up the paused time), and F1 or Esc
// pressed a second time did nothing until another key had gone down. A demo
// names the rules it was recorded under (its header's `# rules N` line); one
// recorded before the mending has no such line and is replayed under the
// original's rules, so that it plays exactly as it was recorded.
#pragma once

#include <optional>

enum class LoopRules {
    // The original's: the Esc and F1 latch is re-armed only by the key-down
    // of another key, and the end of a pause leaves the frame clock as it was.
    Original = 1,
    // The port's: a key-up re-arms the latch too once neither Esc nor F1 is
    // held, and the end of a pause restarts the frame clock.
    Mended = 2,
};

// What a run follows unless a demo or the harness says otherwise.
inline constexpr LoopRules kLatestLoopRules = LoopRules::Mended;

void SetLoopRules(LoopRules rules);
LoopRules GetLoopRules();
inline bool bMendedLoop() { return GetLoopRules() == LoopRules::Mended; }

// The rules of a number (a demo's rules line, the harness's --rules), or nothing.
std::optional<LoopRules> LoopRulesOf(int iNumber);

