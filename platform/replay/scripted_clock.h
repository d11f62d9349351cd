// The virtual clock and the key script, as the headless backend runs them and
// as the browser's replay runs them too, so that both draw the same frames
// for the same script. Time moves only by itself, in fixed steps: a step at
// every read of the clock and at every turn of the message loop, so that key
// events keyed to milliseconds reach the title menu too (which reads no
// clock), a busy wait on the clock ends as it would on real hardware, and on
// an idle machine no frame is late. Nothing here reads the real time.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/replay/key_script.h"
#include "platform/replay/script_queue.h"
#include "platform/types.h"

namespace plat::common {

class ScriptedClock {
public:
    static constexpr std::uint64_t kStepUs = 20;

    ScriptedClock() = default;
    // workMs: extra virtual milliseconds that every play frame's update costs.
    ScriptedClock(std::vector<ScriptEvent> events, std::uint32_t clockStartMs, std::uint32_t workMs = 0);

    std::uint64_t NowMs() const { return m_us / 1000; }
    // One turn of the message loop.
    void Step() { m_us += kStepUs; }
    // A read of the clock (updateCount: the play frame updates so far): the
    // work of an update is charged once, at the first read after it, before
    // the frame clock's check; then a step, then the clock's value (32-bit,
    // wrapping).
    DWORD Ticks(std::uint64_t updateCount = 0);
    // Time that passes at once (simulated work).
    void AdvanceMs(std::uint64_t ms) { m_us += ms * 1000; }
    // The program sleeps until wakeMs; a time already past changes nothing.
    void SleepUntilMs(std::uint64_t wakeMs);
    // The time of the next event that comes by time, or `otherwise` when that is earlier.
    std::uint64_t NextTimedMs(std::uint64_t otherwise) const { return m_script.NextTimedMs(otherwise); }

    // The events due now (playFrame: the stage frame, or -1 outside play;
    // turns: the game loop's turns so far), in the script's order: keys go
    // into the key state, and a key going down, a switch away or back, the
    // window's close become messages, a key going up is sent at once
    // (WM_KEYUP); "lose" marks every surface lost.
    void ApplyDue(long long playFrame, std::uint64_t turns = 0);
    // A `late` line marks this stage frame.
    bool bLate(long long frame) { return m_script.bLate(frame); }
    // Every line of the script has come out.
    bool bScriptFinished() const { return m_script.bFinished(); }

    // The high bit while the key is held.
    SHORT KeyState(int iVirtKey) const;
    void SetKey(int iVirtKey, bool bDown) { m_keys[iVirtKey & 0xFF] = bDown; }

private:
    std::uint64_t m_us = 0;
    std::uint32_t m_clockStartMs = 0;
    std::uint32_t m_workMs = 0;
    std::uint64_t m_chargedUpdate = 0;  // the update count the work was last charged for
    ScriptQueue m_script;
    bool m_keys[256] = {};
};

}  // namespace plat::common
