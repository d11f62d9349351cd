// The virtual clock (virtual_clock.h) and the key script, as the headless
// backend runs them and as the browser's replay runs them too, so that both
// draw the same frames for the same script.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/replay/key_script.h"
#include "platform/replay/script_queue.h"
#include "platform/replay/virtual_clock.h"
#include "platform/types.h"

namespace plat::replay {

class ScriptedClock : public VirtualClock {
public:
    ScriptedClock() = default;
    // workMs: extra virtual milliseconds that every play frame's update costs.
    ScriptedClock(std::vector<ScriptEvent> events, std::uint32_t clockStartMs, std::uint32_t workMs = 0);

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
    ScriptQueue m_script;
    bool m_keys[256] = {};
};

}  // namespace plat::replay
