#include "platform/sdl/present_clock.h"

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

// Port: the backend's own millisecond counter, on the steady clock from the
// first reading: each millisecond's start is then known to the nanosecond,
// and a wait until one is a single sleep that ends just after it (SDL's
// counter has a phase of its own, which a sleep could only meet by napping
// through the last millisecond).
using Steady = std::chrono::steady_clock;
Steady::time_point Origin() {
    static const Steady::time_point origin = Steady::now();
    return origin;
}
std::int64_t RealMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Steady::now() - Origin()).count();
}
// The moment the counter reaches dwTicks (wrapping: within 2^31 ms of now).
Steady::time_point MomentOf(DWORD dwTicks) {
    const std::int64_t now = RealMs();
    const auto ahead = static_cast<std::int32_t>(dwTicks - static_cast<DWORD>(now));
    return Origin() + std::chrono::milliseconds(now + ahead);
}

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

DWORD Now() { return g_sim.hz > 0 ? g_sim.now.load() : static_cast<DWORD>(RealMs()); }

void SleepUntil(DWORD dwTicks) {
    if (g_sim.hz <= 0) {
        if (static_cast<int>(dwTicks - Now()) <= 0) return;
        std::this_thread::sleep_until(MomentOf(dwTicks));
        return;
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
        if (static_cast<int>(*deadline - Now()) > 0) g_wake.wait_until(lock, MomentOf(*deadline), bWake);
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
