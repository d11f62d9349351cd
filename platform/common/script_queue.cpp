#include "platform/common/script_queue.h"

#include <algorithm>

namespace plat::common {

ScriptQueue::ScriptQueue(std::vector<ScriptEvent> events) : m_events(std::move(events)) {
    for (std::size_t i = 0; i < m_events.size(); ++i) (m_events[i].bAtFrame ? m_framed : m_timed).push_back(i);
    auto byTime = [this](std::size_t a, std::size_t b) { return m_events[a].at < m_events[b].at; };
    std::stable_sort(m_timed.begin(), m_timed.end(), byTime);
    std::stable_sort(m_framed.begin(), m_framed.end(), byTime);
}

const std::vector<std::size_t>& ScriptQueue::TakeDue(std::uint64_t nowMs, long long playFrame) {
    m_due.clear();
    const std::vector<ScriptEvent>& events = m_events;
    while (m_nextTimed < m_timed.size() && events[m_timed[m_nextTimed]].at <= nowMs)
        m_due.push_back(m_timed[m_nextTimed++]);
    // An event at frame N comes just before the update that makes the counter N.
    if (playFrame >= 0) {
        while (m_nextFramed < m_framed.size() &&
               events[m_framed[m_nextFramed]].at <= static_cast<std::uint64_t>(playFrame) + 1)
            m_due.push_back(m_framed[m_nextFramed++]);
    }
    // A clock that jumps may bring several due at once: they keep the script's order.
    if (m_due.size() > 1) std::sort(m_due.begin(), m_due.end());
    return m_due;
}

std::uint64_t ScriptQueue::NextTimedMs(std::uint64_t otherwise) const {
    if (m_nextTimed >= m_timed.size()) return otherwise;
    return std::min(otherwise, m_events[m_timed[m_nextTimed]].at);
}

}  // namespace plat::common
