// The key script's events in the order they fall due: those timed in
// milliseconds by time, those tied to a stage frame by frame, each kind taken
// from a cursor, so that a clock step looks at the next event of each kind
// only. Events that fall due together come out in the script's order.
//
// A `+S` line is a gate: it falls due S turns of the game's loop after the
// line above it came out, and the lines below it wait until it has. A key
// that goes down ends a step when a line after it in the same step names the
// same key (a tap, an auto-repeat): the rest comes at the next step, so that
// its key-down message is handled before the key changes again, as with a
// keyboard; no gate opens behind a key-down in the same step. `late` lines do
// not come out: they mark stage frames late.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/key_script.h"

namespace plat::common {

// Where the run is, as the script's times count it.
struct ScriptClock {
    std::uint64_t ms = 0;      // milliseconds since start
    long long playFrame = -1;  // the stage frame counter while a stage plays, else -1
    std::uint64_t turns = 0;   // turns of the game's loop since start
};

class ScriptQueue {
public:
    ScriptQueue() = default;
    explicit ScriptQueue(std::vector<ScriptEvent> events);

    const ScriptEvent& Event(std::size_t i) const { return m_events[i]; }

    // The indices (into the script) of the events due now, in script order:
    // the timed ones at or before the time, the framed ones whose frame comes
    // before the next update (playFrame is -1 outside play), a gate whose
    // turns have come. Each index comes out once.
    const std::vector<std::size_t>& TakeDue(const ScriptClock& now);
    const std::vector<std::size_t>& TakeDue(std::uint64_t nowMs, long long playFrame);

    // The time of the next timed event not yet taken and not behind a gate, or `otherwise`.
    std::uint64_t NextTimedMs(std::uint64_t otherwise) const;
    // A `late` line already taken marks this frame of the play now running.
    bool bLate(long long frame);
    bool bFinished() const { return m_left == 0; }

private:
    struct Segment {
        std::vector<std::size_t> timed;   // indices, stable-sorted by time
        std::vector<std::size_t> framed;  // indices, stable-sorted by frame
        std::size_t nextTimed = 0;
        std::size_t nextFramed = 0;
    };
    void Take(std::size_t i, const ScriptClock& now);
    bool bGateOpens(const ScriptClock& now) const;

    std::vector<ScriptEvent> m_events;
    std::vector<bool> m_taken;
    std::vector<std::uint64_t> m_turnsTaken;
    std::size_t m_left = 0;
    std::vector<Segment> m_segments;  // the lines between the gates
    std::vector<std::size_t> m_gates;  // the `+S` lines, in script order
    std::size_t m_open = 0;            // gates passed: segments 0 to m_open are open
    bool m_bStarted = false;
    std::uint64_t m_startTurns = 0;    // a gate on the first line counts from the first step
    std::vector<std::pair<std::uint64_t, std::uint64_t>> m_late;  // first and last frame
    long long m_lastFrame = -1;
    std::vector<std::size_t> m_due;
    std::vector<std::size_t> m_candidates;
};

}  // namespace plat::common
