// Port: --playdemo plays a recorded run back in the window: the demo's lines
// stand in for the player's keys and switches, and the demo's late frames
// are the late ones. Esc ends the playback; so do the demo's own end and its
// last line. The game then goes on from the title menu.
#pragma once

#include <string>

// Reads the demo and starts it; false with a one-line reason when the file
// cannot be read or parsed, or when it was recorded with other data files
// (unless bForce).
bool bStartDemoPlayback(const std::string& file, bool bForce, std::string& error);
bool bDemoPlaybackActive();
// The message loop asks at every turn: once the playback is over, it ends it.
void CheckDemoPlayback();
// Ends it now: a stage in play ends as with Esc, the title menu comes back.
void EndDemoPlayback();
