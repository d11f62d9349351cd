/*
 * Keeps flipped frames in a small ring of slots and picks which to show by due time. Flip fills
 * the next slot; Take and TakeNewest both go through TakeUpTo, which empties the chosen slot and
 * all older ones. m_waiting must match the number of slots marked waiting, so each change of a
 * flag adjusts it.
 */
#include "platform/common/frame_pacer.h"

namespace plat::common {
namespace {

// a is at or before b, on the wrapping counter.
bool bNotAfter(std::uint32_t a, std::uint32_t b) { return static_cast<std::int32_t>(a - b) <= 0; }

}  // namespace

std::size_t FramePacer::Flip(std::uint32_t nowMs, std::optional<std::uint32_t> dueMs) {
    const std::size_t i = m_next;
    m_next = (m_next + 1) % kSlots;
    Slot& slot = m_slots[i];
    if (slot.bWaiting) {
        ++m_neverShown;
        --m_waiting;
    }
    slot.bWaiting = true;
    slot.serial = ++m_serial;
    slot.dueMs = dueMs.value_or(nowMs);
    ++m_waiting;
    return i;
}

std::optional<std::size_t> FramePacer::TakeUpTo(std::optional<std::uint32_t> nowMs) {
    std::optional<std::size_t> newest;
    for (std::size_t i = 0; i < kSlots; ++i) {
        const Slot& s = m_slots[i];
        if (!s.bWaiting || (nowMs && !bNotAfter(s.dueMs, *nowMs))) continue;
        // The serial decides, not the due time: among the frames that qualify, the one flipped
        // last wins.
        if (!newest || s.serial > m_slots[*newest].serial) newest = i;
    }
    if (!newest) return newest;
    // Every frame flipped before the one shown goes with it.
    for (Slot& s : m_slots) {
        if (!s.bWaiting || s.serial > m_slots[*newest].serial) continue;
        // The chosen frame leaves its slot as well but is shown, so it is not counted.
        if (s.serial != m_slots[*newest].serial) ++m_neverShown;
        s.bWaiting = false;
        --m_waiting;
    }
    return newest;
}

std::optional<std::size_t> FramePacer::Take(std::uint32_t nowMs) { return TakeUpTo(nowMs); }

std::optional<std::size_t> FramePacer::TakeNewest() { return TakeUpTo(std::nullopt); }

std::optional<std::uint32_t> FramePacer::NextDueMs() const {
    std::optional<std::uint32_t> next;
    for (const Slot& s : m_slots)
        if (s.bWaiting && (!next || bNotAfter(s.dueMs, *next))) next = s.dueMs;
    return next;
}

}  // namespace plat::common
