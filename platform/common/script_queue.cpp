#include "platform/common/script_queue.h"

#include <algorithm>

namespace plat::common {

ScriptQueue::ScriptQueue(std::vector<ScriptEvent> events)
    : m_events(std::move(events)), m_taken(m_events.size(), false), m_turnsTaken(m_events.size(), 0),
      m_left(m_events.size()), m_segments(1) {
    for (std::size_t i = 0; i < m_events.size(); ++i) {
        if (m_events[i].bAfterTurns) {
            m_gates.push_back(i);
            m_segments.emplace_back();
            continue;
        }
        Segment& seg = m_segments.back();
        (m_events[i].bAtFrame ? seg.framed : seg.timed).push_back(i);
    }
    auto byTime = [this](std::size_t a, std::size_t b) { return m_events[a].at < m_events[b].at; };
    for (Segment& seg : m_segments) {
        std::stable_sort(seg.timed.begin(), seg.timed.end(), byTime);
        std::stable_sort(seg.framed.begin(), seg.framed.end(), byTime);
    }
}

void ScriptQueue::Take(std::size_t i, const ScriptClock& now) {
    m_taken[i] = true;
    m_turnsTaken[i] = now.turns;
    --m_left;
    const ScriptEvent& e = m_events[i];
    if (e.kind == ScriptEvent::Kind::Late) m_late.emplace_back(e.at, e.at + e.count - 1);
    else m_due.push_back(i);
}

bool ScriptQueue::bGateOpens(const ScriptClock& now) const {
    if (m_open >= m_gates.size()) return false;
    const std::size_t gate = m_gates[m_open];
    if (gate > 0 && !m_taken[gate - 1]) return false;
    const std::uint64_t from = gate > 0 ? m_turnsTaken[gate - 1] : m_startTurns;
    return now.turns >= from && now.turns - from >= m_events[gate].at;
}

const std::vector<std::size_t>& ScriptQueue::TakeDue(const ScriptClock& now) {
    m_due.clear();
    if (!m_bStarted) {
        m_bStarted = true;
        m_startTurns = now.turns;
    }
    // A new stage starts its counter again: the marks of the play before are void.
    if (now.playFrame >= 0 && now.playFrame < m_lastFrame) m_late.clear();
    if (now.playFrame >= 0) m_lastFrame = now.playFrame;
    auto bKeyDown = [this](std::size_t i) {
        return m_events[i].kind == ScriptEvent::Kind::Key && m_events[i].bDown;
    };
    for (;;) {
        m_candidates.clear();
        for (std::size_t k = 0; k <= m_open && k < m_segments.size(); ++k) {
            const Segment& seg = m_segments[k];
            for (std::size_t n = seg.nextTimed; n < seg.timed.size() && m_events[seg.timed[n]].at <= now.ms; ++n)
                if (!m_taken[seg.timed[n]]) m_candidates.push_back(seg.timed[n]);
            // An event at frame N comes just before the update that makes the counter N.
            if (now.playFrame >= 0)
                for (std::size_t n = seg.nextFramed; n < seg.framed.size() &&
                                                     m_events[seg.framed[n]].at <= static_cast<std::uint64_t>(now.playFrame) + 1;
                     ++n)
                    if (!m_taken[seg.framed[n]]) m_candidates.push_back(seg.framed[n]);
        }
        // A clock that jumps may bring several due at once: they keep the script's order.
        std::sort(m_candidates.begin(), m_candidates.end());
        // A key that goes down while a line after it in this step names the
        // same key ends the step there, so that its key-down message is handled
        // before that key changes again (a tap, an auto-repeat). Different keys
        // due together still come out together, as they always have.
        bool bStop = false;
        for (std::size_t c = 0; c < m_candidates.size(); ++c) {
            const std::size_t i = m_candidates[c];
            Take(i, now);
            if (!bKeyDown(i)) continue;
            bStop = true;   // no gate opens behind a key-down in the same step
            const auto bSameKey = [&](std::size_t j) {
                return m_events[j].kind == ScriptEvent::Kind::Key && m_events[j].iVirtKey == m_events[i].iVirtKey;
            };
            if (std::any_of(m_candidates.begin() + static_cast<std::ptrdiff_t>(c) + 1, m_candidates.end(), bSameKey))
                break;
        }
        for (Segment& seg : m_segments) {
            while (seg.nextTimed < seg.timed.size() && m_taken[seg.timed[seg.nextTimed]]) ++seg.nextTimed;
            while (seg.nextFramed < seg.framed.size() && m_taken[seg.framed[seg.nextFramed]]) ++seg.nextFramed;
        }
        // Every line of an open segment lies above the next gate.
        if (bStop || !bGateOpens(now)) break;
        const std::size_t gate = m_gates[m_open++];
        Take(gate, now);
        if (bKeyDown(gate)) break;
    }
    return m_due;
}

const std::vector<std::size_t>& ScriptQueue::TakeDue(std::uint64_t nowMs, long long playFrame) {
    ScriptClock now;
    now.ms = nowMs;
    now.playFrame = playFrame;
    return TakeDue(now);
}

std::uint64_t ScriptQueue::NextTimedMs(std::uint64_t otherwise) const {
    std::uint64_t next = otherwise;
    for (std::size_t k = 0; k <= m_open && k < m_segments.size(); ++k) {
        const Segment& seg = m_segments[k];
        if (seg.nextTimed < seg.timed.size()) next = std::min(next, m_events[seg.timed[seg.nextTimed]].at);
    }
    return next;
}

bool ScriptQueue::bLate(long long frame) {
    if (frame < 0) return false;
    const auto f = static_cast<std::uint64_t>(frame);
    std::erase_if(m_late, [f](const auto& range) { return range.second < f; });
    return std::any_of(m_late.begin(), m_late.end(), [f](const auto& range) { return range.first <= f; });
}

}  // namespace plat::common
