// A program run in a child process of its own (fork and execv, no shell)
// under resource limits: CPU time, address space, open files and bytes
// written to files (setrlimit), a wall time after which it is killed, and a
// bound on what it may print. Its stdout is kept whole up to that bound,
// the end of its stderr for the reason.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

namespace board {

struct ChildLimits {
    int wallSeconds = 60;
    int cpuSeconds = 60;
    std::int64_t memoryBytes = 1024ll << 20;  // address space; 0: none
    int openFiles = 64;
    std::int64_t fileBytes = 1 << 20;
    std::size_t outputBytes = 64 << 10;  // stdout
};

struct ChildResult {
    enum class End { kExited, kSignaled, kWallTime, kTooMuchOutput, kStopped, kNotStarted };
    End end = End::kNotStarted;
    int code = 0;  // the exit status, or the signal
    std::string out;
    std::string errTail;  // the last few KB of stderr; why it did not start for kNotStarted
    double cpuSeconds = 0;
};

// Runs argv[0] with argv; `stop` set meanwhile kills it (kStopped).
ChildResult RunChild(const std::vector<std::string>& argv, const ChildLimits& limits, const std::atomic<bool>& stop);

}  // namespace board
