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
//
// A step costs in the lines it takes (and their logarithm), not in the
// script's length: the lines due wait in a heap by their place in the
// script, and each open segment between gates gives only its next line by
// time (or frame) to a heap of heads.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/replay/key_script.h"

namespace plat::replay {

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
    // Min-heaps of pairs (std::greater).
    using Head = std::pair<std::uint64_t, std::pair<std::size_t, std::size_t>>;  // time, (segment, place)
    using Heads = std::vector<Head>;
    using Indices = std::vector<std::size_t>;

    // The timed lines, or the framed ones.
    struct Lane {
        Heads heads;         // each open segment's next line not yet due (stale entries skipped)
        Indices due;         // due, not taken, by place in the script
        bool bAny = false;   // a limit has been set: anything at or before `limit` is due
        std::uint64_t limit = 0;
    };
    struct Segment {
        Indices lines[2];         // the timed ones, the framed ones: stable-sorted by time
        std::size_t pushed[2] = {0, 0};  // how many of each went to the lane's due heap
    };

    void Open(std::size_t segment);
    void PushHead(int lane, std::size_t segment);
    void SetLimit(int lane, bool bAny, std::uint64_t limit);
    void PushDue(int lane, std::size_t i);
    std::size_t PopDue();
    void Take(std::size_t i, const ScriptClock& now);
    bool bGateOpens(const ScriptClock& now) const;
    bool bKeyDown(std::size_t i) const;

    std::vector<ScriptEvent> m_events;
    std::vector<bool> m_taken;
    std::vector<std::uint64_t> m_turnsTaken;
    std::vector<std::size_t> m_segmentOf;
    std::vector<std::size_t> m_placeOf;  // in its segment's list
    std::size_t m_left = 0;
    std::vector<Segment> m_segments;  // the lines between the gates
    std::vector<std::size_t> m_gates;  // the `+S` lines, in script order
    std::size_t m_open = 0;            // gates passed: segments 0 to m_open are open
    Lane m_lanes[2];
    Heads m_dueTimes;                  // the due timed lines by time, for NextTimedMs (taken ones dropped lazily)
    std::unordered_map<int, std::size_t> m_dueKeys;  // due key lines by key
    bool m_bStarted = false;
    std::uint64_t m_startTurns = 0;    // a gate on the first line counts from the first step
    std::vector<std::pair<std::uint64_t, std::uint64_t>> m_late;  // first and last frame
    long long m_lastFrame = -1;
    std::vector<std::size_t> m_due;
};

}  // namespace plat::replay
