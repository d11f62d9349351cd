// Recording and playing back what the game gets from outside: keys, switches
// away and back, display losses, the window's close, as key-script events.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/replay/game_progress.h"
#include "platform/replay/key_script.h"

namespace plat::replay {

// Recording: from now on every input event goes to `tap` as the game gets it
// (its time is the tap's to give). Key releases come before the key-down or
// switch that follows them; a key-down of a key the game does not read comes
// as OTHER. An empty tap ends recording.
void SetInputTap(std::function<void(const ScriptEvent&)> tap);

// Playback: the script's events stand in for the player's. The player's keys
// and switches no longer reach the game; Esc ends the playback. `MS` times
// count from now.
void StartPlayback(std::vector<ScriptEvent> events, ProgressSource progress);
void StopPlayback();
bool bPlaybackActive();
// The playback has come to its end: the script's window was closed, its last
// line has been applied, or the player pressed Esc.
bool bPlaybackOver();

}  // namespace plat::replay
