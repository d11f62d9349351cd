#include "board/rate_limiter.h"

namespace board {

namespace {
constexpr auto kWindow = std::chrono::minutes(1);
}

bool RateLimiter::Allow(const std::string& address, Clock::time_point now) {
    if (perMinute_ <= 0) return true;
    std::lock_guard lock(mutex_);
    // Addresses quiet for a minute are forgotten, so that the map stays as small as the last minute's clients.
    if (now - lastSweep_ >= kWindow) {
        for (auto it = recent_.begin(); it != recent_.end();)
            it = it->second.empty() || now - it->second.back() >= kWindow ? recent_.erase(it) : std::next(it);
        lastSweep_ = now;
    }
    auto& times = recent_[address];
    while (!times.empty() && now - times.front() >= kWindow) times.pop_front();
    if (times.size() >= static_cast<std::size_t>(perMinute_)) return false;
    times.push_back(now);
    return true;
}

}  // namespace board
