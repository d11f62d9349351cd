#include "platform/replay/script_queue.h"

#include <algorithm>
#include <functional>

namespace plat::replay {
namespace {

constexpr int kTimed = 0;
constexpr int kFramed = 1;

template <typename T>
void HeapPush(std::vector<T>& heap, T value) {
    heap.push_back(std::move(value));
    std::push_heap(heap.begin(), heap.end(), std::greater<>());
}

template <typename T>
T HeapPop(std::vector<T>& heap) {
    std::pop_heap(heap.begin(), heap.end(), std::greater<>());
    T value = std::move(heap.back());
    heap.pop_back();
    return value;
}

}  // namespace

ScriptQueue::ScriptQueue(std::vector<ScriptEvent> events)
    : m_events(std::move(events)), m_taken(m_events.size(), false), m_turnsTaken(m_events.size(), 0),
      m_segmentOf(m_events.size(), 0), m_placeOf(m_events.size(), 0), m_left(m_events.size()), m_segments(1) {
    for (std::size_t i = 0; i < m_events.size(); ++i) {
        if (m_events[i].bAfterTurns) {
            m_gates.push_back(i);
            m_segments.emplace_back();
            continue;
        }
        m_segments.back().lines[m_events[i].bAtFrame ? kFramed : kTimed].push_back(i);
        m_segmentOf[i] = m_segments.size() - 1;
    }
    auto byTime = [this](std::size_t a, std::size_t b) { return m_events[a].at < m_events[b].at; };
    for (Segment& seg : m_segments)
        for (Indices& lines : seg.lines) {
            std::stable_sort(lines.begin(), lines.end(), byTime);
            for (std::size_t n = 0; n < lines.size(); ++n) m_placeOf[lines[n]] = n;
        }
    Open(0);
}

void ScriptQueue::Open(std::size_t segment) {
    PushHead(kTimed, segment);
    PushHead(kFramed, segment);
}

void ScriptQueue::PushHead(int lane, std::size_t segment) {
    const Segment& seg = m_segments[segment];
    const std::size_t n = seg.pushed[lane];
    if (n < seg.lines[lane].size()) HeapPush(m_lanes[lane].heads, Head{m_events[seg.lines[lane][n]].at, {segment, n}});
}

void ScriptQueue::PushDue(int lane, std::size_t i) {
    HeapPush(m_lanes[lane].due, i);
    if (m_events[i].kind == ScriptEvent::Kind::Key) ++m_dueKeys[m_events[i].iVirtKey];
    if (lane == kTimed) HeapPush(m_dueTimes, Head{m_events[i].at, {i, 0}});
}

std::size_t ScriptQueue::PopDue() {
    Indices& timed = m_lanes[kTimed].due;
    Indices& framed = m_lanes[kFramed].due;
    const bool bTimed = framed.empty() || (!timed.empty() && timed.front() < framed.front());
    const std::size_t i = HeapPop(bTimed ? timed : framed);
    if (m_events[i].kind == ScriptEvent::Kind::Key) --m_dueKeys[m_events[i].iVirtKey];
    return i;
}

// A limit that goes back (a new stage starts its frame counter again, play
// ends) makes due lines wait again: they go back behind their segment's head.
void ScriptQueue::SetLimit(int lane, bool bAny, std::uint64_t limit) {
    Lane& l = m_lanes[lane];
    auto bDue = [&](std::size_t i) { return bAny && m_events[i].at <= limit; };
    if (l.bAny && (!bAny || limit < l.limit)) {
        Indices kept, back;
        for (std::size_t i : l.due) (bDue(i) ? kept : back).push_back(i);
        if (!back.empty()) {
            l.due.clear();
            for (std::size_t i : kept) HeapPush(l.due, i);
            std::vector<std::size_t> segments;
            for (std::size_t i : back) {
                if (m_events[i].kind == ScriptEvent::Kind::Key) --m_dueKeys[m_events[i].iVirtKey];
                std::size_t& pushed = m_segments[m_segmentOf[i]].pushed[lane];
                pushed = std::min(pushed, m_placeOf[i]);
                segments.push_back(m_segmentOf[i]);
            }
            std::sort(segments.begin(), segments.end());
            segments.erase(std::unique(segments.begin(), segments.end()), segments.end());
            for (std::size_t s : segments) PushHead(lane, s);
        }
    }
    l.bAny = bAny;
    l.limit = limit;
    // The heads that have come: each line once, a taken one left out.
    while (!l.heads.empty()) {
        const Head& top = l.heads.front();
        const std::size_t segment = top.second.first;
        Segment& seg = m_segments[segment];
        if (seg.pushed[lane] != top.second.second) {
            HeapPop(l.heads);  // left behind by a walk back
            continue;
        }
        if (!(bAny && top.first <= limit)) break;
        HeapPop(l.heads);
        const std::size_t i = seg.lines[lane][seg.pushed[lane]++];
        if (!m_taken[i]) PushDue(lane, i);
        PushHead(lane, segment);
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

bool ScriptQueue::bKeyDown(std::size_t i) const {
    return m_events[i].kind == ScriptEvent::Kind::Key && m_events[i].bDown;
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
    for (;;) {
        // An event at frame N comes just before the update that makes the counter N.
        SetLimit(kTimed, true, now.ms);
        SetLimit(kFramed, now.playFrame >= 0, static_cast<std::uint64_t>(now.playFrame) + 1);
        // A clock that jumps may bring several due at once: they keep the
        // script's order. A key that goes down while a line after it in this
        // step names the same key ends the step there, so that its key-down
        // message is handled before that key changes again (a tap, an
        // auto-repeat). Different keys due together still come out together,
        // as they always have.
        bool bStop = false;
        while (!m_lanes[kTimed].due.empty() || !m_lanes[kFramed].due.empty()) {
            const std::size_t i = PopDue();
            Take(i, now);
            if (!bKeyDown(i)) continue;
            bStop = true;  // no gate opens behind a key-down in the same step
            if (m_dueKeys[m_events[i].iVirtKey] > 0) break;
        }
        // Every line of an open segment lies above the next gate.
        if (bStop || !bGateOpens(now)) break;
        const std::size_t gate = m_gates[m_open++];
        Take(gate, now);
        Open(m_open);
        if (bKeyDown(gate)) break;
    }
    // NextTimedMs reads the tops: taken lines and stale heads go now.
    while (!m_dueTimes.empty() && m_taken[m_dueTimes.front().second.first]) HeapPop(m_dueTimes);
    for (Lane& l : m_lanes)
        while (!l.heads.empty() &&
               m_segments[l.heads.front().second.first].pushed[&l - m_lanes] != l.heads.front().second.second)
            HeapPop(l.heads);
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
    if (!m_dueTimes.empty()) next = std::min(next, m_dueTimes.front().first);
    if (!m_lanes[kTimed].heads.empty()) next = std::min(next, m_lanes[kTimed].heads.front().first);
    return next;
}

bool ScriptQueue::bLate(long long frame) {
    if (frame < 0) return false;
    const auto f = static_cast<std::uint64_t>(frame);
    std::erase_if(m_late, [f](const auto& range) { return range.second < f; });
    return std::any_of(m_late.begin(), m_late.end(), [f](const auto& range) { return range.first <= f; });
}

}  // namespace plat::replay
