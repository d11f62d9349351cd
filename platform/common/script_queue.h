// The key script's events in the order they fall due: those timed in
// milliseconds by time, those tied to a stage frame by frame, each kind taken
// from a cursor, so that a clock step looks at the next event of each kind
// only. Events that fall due together come out in the script's order.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/common/key_script.h"

namespace plat::common {

class ScriptQueue {
public:
    ScriptQueue() = default;
    explicit ScriptQueue(std::vector<ScriptEvent> events);

    const ScriptEvent& Event(std::size_t i) const { return m_events[i]; }

    // The indices (into the script) of the events due now, in script order:
    // the timed ones at or before nowMs, the framed ones whose frame comes
    // before the next update (playFrame is -1 outside play). Each index comes
    // out once.
    const std::vector<std::size_t>& TakeDue(std::uint64_t nowMs, long long playFrame);

    // The time of the next timed event not yet taken, or `otherwise`.
    std::uint64_t NextTimedMs(std::uint64_t otherwise) const;

private:
    std::vector<ScriptEvent> m_events;
    std::vector<std::size_t> m_timed;   // indices, stable-sorted by time
    std::vector<std::size_t> m_framed;  // indices, stable-sorted by frame
    std::size_t m_nextTimed = 0;
    std::size_t m_nextFramed = 0;
    std::vector<std::size_t> m_due;
};

}  // namespace plat::common
