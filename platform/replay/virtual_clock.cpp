/*
 * Advances a microsecond counter.
 */
#include "platform/replay/virtual_clock.h"

namespace plat::replay {

DWORD VirtualClock::Ticks(std::uint64_t updates) {
    // Repeated reads at one update count charge the work once; count 0 is recorded but costs
    // nothing.
    if (m_workMs != 0 && updates != m_chargedUpdate) {
        m_chargedUpdate = updates;
        if (updates != 0) AdvanceMs(m_workMs);
    }
    Step();
    return static_cast<DWORD>(m_clockStartMs + NowMs());
}

void VirtualClock::SleepUntilMs(std::uint64_t wakeMs) {
    if (wakeMs * 1000 > m_us) m_us = wakeMs * 1000;
}

}  // namespace plat::replay
