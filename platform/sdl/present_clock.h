// The SDL backend's millisecond counter and the presenting thread's waits.
// On the real display: SDL's counter, and the renderer's own present waits
// for the refresh. On the display simulated for the tests
// (platform/testing/refresh_control.h): a counter that moves only when the
// game's thread sleeps, and then only as far as the presenting thread's next
// wake-up before that thread has had its turn, so that a run goes the same
// on any machine; its present blocks until the next refresh.
#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>

#include "platform/types.h"

namespace plat::sdl::clock {

// The presenting thread's lock and wake-up, shared with the game's thread.
std::mutex& Mutex();
std::condition_variable& Wake();

DWORD Now();
// The game's thread sleeps until dwTicks (simulated: the counter moves there).
void SleepUntil(DWORD dwTicks);

// Simulated: the display's refresh rate, else 0; started when the window opens.
int SimulatedHz();
void StartSimulation(int hz);
// A presenting thread takes its turns (simulated: the counter waits for it).
void PresenterRuns(bool bRuns);
// The first refresh after dwTicks, simulated: its number and time.
struct Refresh {
    long lNumber;
    DWORD dwTicks;
};
Refresh RefreshAfter(DWORD dwTicks);

// The presenting thread waits, holding lock (on Mutex()), until bWake() or
// the deadline (none: bWake alone). Wakes may be spurious: the caller looks again.
void Park(std::unique_lock<std::mutex>& lock, std::optional<DWORD> deadline, const std::function<bool()>& bWake);

}  // namespace plat::sdl::clock
