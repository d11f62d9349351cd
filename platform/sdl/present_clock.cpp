#include "platform/sdl/present_clock.h"

#include <SDL.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>

namespace plat::sdl::clock {
namespace {

// a is before b, on the wrapping counter.
bool bBefore(DWORD a, DWORD b) { return static_cast<std::int32_t>(a - b) < 0; }

struct Simulation {
    int hz = 0;
    std::atomic<DWORD> now{0};
    DWORD start = 0;
    bool bPresenter = false;
    // The presenting thread's wait, while it waits.
    bool bParked = false;
    std::optional<DWORD> deadline;
    const std::function<bool()>* pWake = nullptr;

    bool bPresenterWakes() const {
        return (pWake != nullptr && (*pWake)()) || (deadline && !bBefore(now.load(), *deadline));
    }
    bool bPresenterQuiet() const { return !bPresenter || (bParked && !bPresenterWakes()); }
};

std::mutex g_mutex;
std::condition_variable g_wake;
Simulation g_sim;

}  // namespace

std::mutex& Mutex() { return g_mutex; }
std::condition_variable& Wake() { return g_wake; }

int SimulatedHz() { return g_sim.hz; }

void StartSimulation(int hz) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_sim.hz = hz;
    g_sim.start = 1000;
    g_sim.now = g_sim.start;
}

DWORD Now() { return g_sim.hz > 0 ? g_sim.now.load() : static_cast<DWORD>(SDL_GetTicks64()); }

void SleepUntil(DWORD dwTicks) {
    if (g_sim.hz <= 0) {
        for (;;) {
            const int left = static_cast<int>(dwTicks - Now());
            if (left <= 0) return;
            // Whole milliseconds asleep, to within the last one; then short naps,
            // so that the wait ends a fraction of a millisecond after the counter moves.
            if (left > 1) SDL_Delay(static_cast<Uint32>(left - 1));
            else std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
    }
    std::unique_lock<std::mutex> lock(g_mutex);
    for (;;) {
        // The presenting thread first does all it has to do at this moment.
        g_wake.wait(lock, [] { return g_sim.bPresenterQuiet(); });
        const DWORD now = g_sim.now.load();
        if (!bBefore(now, dwTicks)) return;
        DWORD next = dwTicks;
        if (g_sim.bPresenter && g_sim.deadline && bBefore(*g_sim.deadline, next)) next = *g_sim.deadline;
        g_sim.now = next;
        g_wake.notify_all();
    }
}

void PresenterRuns(bool bRuns) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_sim.bPresenter = bRuns;
    g_wake.notify_all();
}

Refresh RefreshAfter(DWORD dwTicks) {
    // Refresh n is at start + ceil(n * 1000 / hz).
    const auto hz = static_cast<std::int64_t>(g_sim.hz > 0 ? g_sim.hz : 60);
    const std::int64_t since = static_cast<std::int32_t>(dwTicks - g_sim.start);
    std::int64_t n = since < 0 ? 0 : since * hz / 1000;
    while ((n * 1000 + hz - 1) / hz <= since) ++n;
    return {static_cast<long>(n), g_sim.start + static_cast<DWORD>((n * 1000 + hz - 1) / hz)};
}

void Park(std::unique_lock<std::mutex>& lock, std::optional<DWORD> deadline, const std::function<bool()>& bWake) {
    if (g_sim.hz <= 0) {
        if (!deadline) {
            g_wake.wait(lock, bWake);
            return;
        }
        const int left = static_cast<int>(*deadline - Now());
        if (left > 0) g_wake.wait_for(lock, std::chrono::milliseconds(left), bWake);
        return;
    }
    g_sim.bParked = true;
    g_sim.deadline = deadline;
    g_sim.pWake = &bWake;
    g_wake.notify_all();
    g_wake.wait(lock, [] { return g_sim.bPresenterWakes(); });
    g_sim.bParked = false;
    g_sim.deadline.reset();
    g_sim.pWake = nullptr;
}

}  // namespace plat::sdl::clock
