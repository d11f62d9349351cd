// A display simulated for the tests: the SDL backend presents on a display
// refreshed hz times a second whose present blocks until the next refresh,
// on a millisecond counter that moves only when the game sleeps (and in step
// with the presenting thread), so that the cadence is the same on any
// machine. 0: the real display and SDL's own counter. Set before the window opens.
#pragma once

namespace plat::control {

void SimulateDisplayRefresh(int hz);

}  // namespace plat::control
