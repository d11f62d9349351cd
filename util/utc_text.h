// A moment as the demos and the score board write it: UTC, ISO 8601, to the
// second ("2026-12-19T10:30:05Z").
#pragma once

#include <ctime>
#include <string>

namespace util {

inline std::string UtcText(std::time_t t) {
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return buf;
}

}  // namespace util
