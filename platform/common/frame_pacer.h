// When a flipped frame reaches the screen. The game's frame clock lets its
// frames go in pairs (one short interval, one long: the original's
// arithmetic, kept), but each play frame is due one period after its base;
// the pacer holds the frames flipped early and hands out, at any moment, the
// newest frame due by then, so that they are shown evenly. A frame flipped
// with no due time (the title menu) is due at once. A frame overtaken by a
// newer due one before it was shown is never shown, and counted.
// Times are the millisecond counter's, compared modulo 2^32.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace plat::common {

class FramePacer {
public:
    // Frames that may wait at once: the clock lets two go ahead of their
    // time, and one more is the spare that a third overwrites.
    static constexpr std::size_t kSlots = 3;

    // A frame was flipped at nowMs, due at dueMs (none: at once). Returns
    // the slot its pixels go into; a frame still waiting there is dropped.
    std::size_t Flip(std::uint32_t nowMs, std::optional<std::uint32_t> dueMs);
    // The slot of the newest frame due by nowMs, taken out with every
    // older one; none when nothing is due.
    std::optional<std::size_t> Take(std::uint32_t nowMs);
    // The newest waiting frame whatever its time (the program is about to
    // block on an event, and the screen must not lag behind).
    std::optional<std::size_t> TakeNewest();
    // When the earliest waiting frame is due; none when nothing waits.
    std::optional<std::uint32_t> NextDueMs() const;
    bool bWaiting() const { return m_waiting != 0; }

    unsigned long NeverShown() const { return m_neverShown; }

private:
    struct Slot {
        bool bWaiting = false;
        std::uint64_t serial = 0;  // order of the flips
        std::uint32_t dueMs = 0;
    };
    std::optional<std::size_t> TakeUpTo(std::optional<std::uint32_t> nowMs);

    std::array<Slot, kSlots> m_slots{};
    std::size_t m_next = 0;
    std::size_t m_waiting = 0;
    std::uint64_t m_serial = 0;
    unsigned long m_neverShown = 0;
};

}  // namespace plat::common
