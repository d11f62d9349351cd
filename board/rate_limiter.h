// At most N submissions a minute from one client address, in memory.
#pragma once

#include <chrono>
#include <deque>
#include <map>
#include <mutex>
#include <string>

namespace board {

class RateLimiter {
public:
    using Clock = std::chrono::steady_clock;
    // `perMinute` 0: no limit.
    explicit RateLimiter(int perMinute) : perMinute_(perMinute) {}

    // Counts one submission from `address` at `now`; false when it is over the limit (and not counted).
    bool Allow(const std::string& address, Clock::time_point now = Clock::now());

private:
    int perMinute_;
    std::mutex mutex_;
    std::map<std::string, std::deque<Clock::time_point>> recent_;
    Clock::time_point lastSweep_{};
};

}  // namespace board
