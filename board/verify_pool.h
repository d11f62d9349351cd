// The verifier threads: each takes the oldest pending demo from the store,
// refutes it at once when its data files are not the board's, else has the
// game's verifier replay it in a child process, and keeps the outcome.
#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "board/child_process.h"
#include "board/demo_data.h"
#include "board/store.h"

namespace board {

struct VerifyConfig {
    std::string verifier;  // the program, run as VERIFIER --data DIR --verify FILE
    std::string dataDir;
    std::string workDir;  // where each demo is written for its replay
    ChildLimits limits;
    int threads = 1;
    int leaseSeconds = 90;
    int maxAttempts = 3;
};

class VerifyPool {
public:
    VerifyPool(Store& store, const DataFiles& data, VerifyConfig config);
    ~VerifyPool();
    void Start();
    // Kills the replays under way (their demos stay pending) and waits for the threads.
    void Stop();
    // A new pending demo: a thread that waits looks at once.
    void Wake();

private:
    void Run(int index);
    void VerifyOne(const Claim& claim, const std::string& worker);

    Store& store_;
    const DataFiles& data_;
    VerifyConfig config_;
    std::string workerPrefix_;
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    std::condition_variable wake_;
    std::vector<std::thread> threads_;
};

}  // namespace board
