/*
 * Plays the key script against the virtual time: ApplyDue takes the lines due now and turns them
 * into key state, messages or lost surfaces.
 */
#include "platform/replay/scripted_clock.h"

#include "platform/backend/backend.h"
#include "platform/display.h"
#include "platform/window.h"

namespace plat::replay {

ScriptedClock::ScriptedClock(std::vector<ScriptEvent> events, std::uint32_t clockStartMs, std::uint32_t workMs)
    : VirtualClock(clockStartMs, workMs), m_script(std::move(events)) {}

void ScriptedClock::ApplyDue(long long playFrame, std::uint64_t turns) {
    ScriptClock now;
    now.ms = NowMs();
    now.playFrame = playFrame;
    now.turns = turns;
    for (std::size_t i : m_script.TakeDue(now)) {
        const ScriptEvent& e = m_script.Event(i);
        switch (e.kind) {
        case ScriptEvent::Kind::Key:
            // The key state changes before the message goes out, so a handler that asks KeyState
            // sees the new state. Key 0 has no state: its key-down is still queued, its key-up
            // does nothing.
            if (e.iVirtKey != 0) SetKey(e.iVirtKey, e.bDown);
            if (e.bDown) backend::Enqueue(WM_KEYDOWN, static_cast<WPARAM>(e.iVirtKey), 0);
            else if (e.iVirtKey != 0) backend::Send(WM_KEYUP, static_cast<WPARAM>(e.iVirtKey), 0);
            break;
        case ScriptEvent::Kind::Activate:
            backend::Enqueue(WM_ACTIVATEAPP, e.bDown ? TRUE : FALSE, 0);
            break;
        case ScriptEvent::Kind::Lose:
            MarkAllSurfacesLost();
            break;
        case ScriptEvent::Kind::Close:
            // As the desktop closes the window.
            backend::Enqueue(WM_CLOSE, 0, 0);
            break;
        // The queue keeps these lines to itself for bLate, so TakeDue does not return them.
        case ScriptEvent::Kind::Late:
            break;
        }
    }
}

SHORT ScriptedClock::KeyState(int iVirtKey) const {
    return m_keys[iVirtKey & 0xFF] ? static_cast<SHORT>(0x8000) : static_cast<SHORT>(0);
}

}  // namespace plat::replay
