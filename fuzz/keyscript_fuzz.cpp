// The key script and demo reader (tyvok-headless --keys, tyvok --playdemo):
// the text parsed, its demo header read, its queue driven by a clock whose
// play frame goes back now and then (a new stage) and leaves play. Oracles:
// every event written back and parsed again is the same event; the queue
// gives, step by step, what a plain reference queue (every line looked at,
// every step) gives.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "desktop/demo_header.h"
#include "platform/replay/script_queue.h"
#include "platform/replay/key_script.h"

namespace {

using plat::replay::ScriptEvent;
using plat::replay::ScriptClock;

void Check(bool bOk, const char* pWhat) {
    if (bOk) return;
    std::fprintf(stderr, "keyscript: %s\n", pWhat);
    std::abort();
}

bool bSame(const ScriptEvent& a, const ScriptEvent& b) {
    return a.bAtFrame == b.bAtFrame && a.bAfterTurns == b.bAfterTurns && a.at == b.at && a.kind == b.kind &&
           a.iVirtKey == b.iVirtKey && a.bDown == b.bDown && a.count == b.count;
}

// The rules of the queue, the slow and plain way: every line not taken is
// looked at in every pass of every step.
class ReferenceQueue {
public:
    explicit ReferenceQueue(const std::vector<ScriptEvent>& events)
        : m_events(events), m_taken(events.size(), false), m_turnsTaken(events.size(), 0) {}

    std::vector<std::size_t> TakeDue(const ScriptClock& now) {
        std::vector<std::size_t> due;
        if (!m_bStarted) {
            m_bStarted = true;
            m_startTurns = now.turns;
        }
        for (;;) {
            std::vector<std::size_t> candidates;
            for (std::size_t i = 0; i < m_events.size() && i < GateEnd(); ++i) {
                const ScriptEvent& e = m_events[i];
                if (m_taken[i] || e.bAfterTurns) continue;
                const bool bDue = e.bAtFrame ? now.playFrame >= 0 && e.at <= static_cast<std::uint64_t>(now.playFrame) + 1
                                             : e.at <= now.ms;
                if (bDue) candidates.push_back(i);
            }
            bool bStop = false;
            for (std::size_t c = 0; c < candidates.size(); ++c) {
                const std::size_t i = candidates[c];
                Take(i, now, due);
                if (!bKeyDown(i)) continue;
                bStop = true;
                bool bSameKeyLater = false;
                for (std::size_t d = c + 1; d < candidates.size(); ++d)
                    bSameKeyLater = bSameKeyLater || (m_events[candidates[d]].kind == ScriptEvent::Kind::Key &&
                                                      m_events[candidates[d]].iVirtKey == m_events[i].iVirtKey);
                if (bSameKeyLater) break;
            }
            if (bStop) break;
            const std::size_t gate = GateEnd();
            if (gate >= m_events.size()) break;
            if (gate > 0 && !m_taken[gate - 1]) break;
            const std::uint64_t from = gate > 0 ? m_turnsTaken[gate - 1] : m_startTurns;
            if (!(now.turns >= from && now.turns - from >= m_events[gate].at)) break;
            Take(gate, now, due);
            if (bKeyDown(gate)) break;
        }
        return due;
    }

private:
    // The first gate not yet passed (or the end).
    std::size_t GateEnd() const {
        for (std::size_t i = 0; i < m_events.size(); ++i)
            if (m_events[i].bAfterTurns && !m_taken[i]) return i;
        return m_events.size();
    }
    bool bKeyDown(std::size_t i) const { return m_events[i].kind == ScriptEvent::Kind::Key && m_events[i].bDown; }
    void Take(std::size_t i, const ScriptClock& now, std::vector<std::size_t>& due) {
        m_taken[i] = true;
        m_turnsTaken[i] = now.turns;
        if (m_events[i].kind != ScriptEvent::Kind::Late) due.push_back(i);
    }

    std::vector<ScriptEvent> m_events;
    std::vector<bool> m_taken;
    std::vector<std::uint64_t> m_turnsTaken;
    bool m_bStarted = false;
    std::uint64_t m_startTurns = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(pData), size);
    (void)ReadDemoHeader(text);
    std::string error;
    const auto events = plat::replay::ParseKeyScript(text, error);
    if (!events) {
        Check(!error.empty() && error.find('\n') == std::string::npos, "a refusal without its one line");
        return 0;
    }
    for (const ScriptEvent& e : *events) {
        std::string again;
        const auto back = plat::replay::ParseKeyScript(plat::replay::FormatScriptEvent(e), again);
        Check(back && back->size() == 1 && bSame(back->front(), e), "an event written back reads as another");
    }

    plat::replay::ScriptQueue queue(*events);
    ReferenceQueue reference(*events);
    // The clock: milliseconds that jump, a play frame that climbs, starts
    // again (a new stage) and leaves play; from the input's length, so that
    // the same input drives it the same way.
    const std::uint64_t period = 16 + size % 48;
    std::vector<bool> seen(events->size(), false);
    for (std::uint64_t step = 0; step < 4 * events->size() + 64 && !queue.bFinished(); ++step) {
        ScriptClock now;
        now.turns = step;
        now.ms = step * (1 + size % 29);
        now.playFrame = (step / period) % 3 == 2 ? -1 : static_cast<long long>((step % period) * (1 + size % 5));
        const std::vector<std::size_t> due = queue.TakeDue(now);
        Check(due == reference.TakeDue(now), "the queue and the reference differ");
        for (std::size_t i : due) {
            Check(!seen[i], "a line came out twice");
            seen[i] = true;
        }
        (void)queue.NextTimedMs(UINT64_MAX);
        (void)queue.bLate(now.playFrame);
    }
    return 0;
}
