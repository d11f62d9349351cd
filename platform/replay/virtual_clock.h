// A virtual clock for a backend that runs without the real time (the headless
// one, the browser's replay, any later one). Time moves only by itself, in
// fixed steps: a step at every read of the clock and at every turn of the
// message loop, so that key events keyed to milliseconds reach the title menu
// too (which reads no clock), a busy wait on the clock ends as it would on
// real hardware, and on an idle machine no frame is late. Nothing here reads
// the real time. The scripted clock (scripted_clock.h) adds a key script.
#pragma once

#include <cstdint>

#include "platform/types.h"

namespace plat::replay {

class VirtualClock {
public:
    static constexpr std::uint64_t kStepUs = 20;

    VirtualClock() = default;
    // workMs: extra virtual milliseconds that every play frame's update costs.
    explicit VirtualClock(std::uint32_t clockStartMs, std::uint32_t workMs = 0)
        : m_clockStartMs(clockStartMs), m_workMs(workMs) {}

    std::uint64_t NowMs() const { return m_us / 1000; }
    // One turn of the message loop.
    void Step() { m_us += kStepUs; }
    // A read of the clock (updates: the play frame updates so far): the
    // work of an update is charged once, at the first read after it, before
    // the frame clock's check; then a step, then the clock's value (32-bit,
    // wrapping).
    DWORD Ticks(std::uint64_t updates = 0);
    // Time that passes at once (simulated work).
    void AdvanceMs(std::uint64_t ms) { m_us += ms * 1000; }
    // The program sleeps until wakeMs; a time already past changes nothing.
    void SleepUntilMs(std::uint64_t wakeMs);

private:
    std::uint64_t m_us = 0;
    std::uint32_t m_clockStartMs = 0;
    std::uint32_t m_workMs = 0;
    std::uint64_t m_chargedUpdate = 0;  // the update count the work was last charged for
};

}  // namespace plat::replay
