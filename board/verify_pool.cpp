/*
 * Runs worker threads that lease pending demos from the store, replay each one in a child process
 * and hand back the outcome. A thread loops over taking, verifying and, when it got nothing,
 * waiting. The threads share the store, the settings and the stop flag, which is also passed to
 * the child runner so that a replay can end early. The flag is not cleared again, so Start belongs
 * before Stop.
 */
#include "board/verify_pool.h"

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <random>

#include "board/verdict.h"

namespace board {

namespace {

// How long an idle thread waits before it looks at the store again (other boards add to a shared one).
constexpr auto kIdlePoll = std::chrono::milliseconds(250);

// This process's name in the leases it holds: the host, the process and a random part.
std::string ProcessName() {
    // The zeroed buffer is one byte longer than the size passed on, so the name ends in a zero
    // even when it is cut.
    char host[256] = {};
    gethostname(host, sizeof host - 1);
    std::random_device random;
    return std::string(host) + ":" + std::to_string(getpid()) + ":" + std::to_string(random() % 1000000);
}

// One write may take fewer bytes than asked, so the rest is sent until all are out.
bool WriteFile(int fd, const std::string& bytes) {
    std::size_t at = 0;
    while (at < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + at, bytes.size() - at);
        if (n <= 0) return false;
        at += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

VerifyPool::VerifyPool(Store& store, const DataFiles& data, VerifyConfig config)
    : store_(store), data_(data), config_(std::move(config)) {}

// Destroying a std::thread that is still joinable ends the program, so the threads are joined here
// at the latest.
VerifyPool::~VerifyPool() { Stop(); }

void VerifyPool::Start() {
    // Set before the first thread exists, because Run reads it without a lock.
    workerPrefix_ = ProcessName();
    for (int i = 0; i < config_.threads; ++i) threads_.emplace_back([this, i] { Run(i); });
}

// A second call, such as the destructor's after an explicit Stop, finds no threads left to join.
void VerifyPool::Stop() {
    stop_ = true;
    wake_.notify_all();
    for (auto& t : threads_) t.join();
    threads_.clear();
}

void VerifyPool::Wake() { wake_.notify_one(); }

void VerifyPool::Run(int index) {
    // The index gives each thread its own lease name, so one thread cannot finish a demo another
    // one holds.
    const std::string worker = workerPrefix_ + ":" + std::to_string(index);
    while (!stop_) {
        std::optional<Claim> claim;
        try {
            claim = store_.Take(worker, config_.leaseSeconds, config_.maxAttempts);
        } catch (const StoreError& e) {
            std::fprintf(stderr, "tyvok-board: %s\n", e.what());
        }
        // No claim means an empty queue or a store error; both wait before the next try, so a
        // failing store is not asked in a tight loop.
        if (!claim) {
            std::unique_lock lock(mutex_);
            wake_.wait_for(lock, kIdlePoll, [&] { return stop_.load(); });
            continue;
        }
        try {
            VerifyOne(*claim, worker);
        } catch (const StoreError& e) {
            // The demo stays pending under this lease; when it runs out another take tries again.
            std::fprintf(stderr, "tyvok-board: entry %lld: %s\n", static_cast<long long>(claim->id), e.what());
        }
    }
}

void VerifyPool::VerifyOne(const Claim& claim, const std::string& worker) {
    // An Outcome starts as refuted, so setting the reason is enough; no child is started.
    if (const auto mismatch = data_.Mismatch(ReadHeaderLines(claim.demo))) {
        Outcome o;
        o.reason = *mismatch;
        store_.Finish(claim.id, worker, o);
        return;
    }
    // mkstemp writes the real name over the six X's in place, so path names the created file from
    // then on.
    std::string path = config_.workDir + "/entry-" + std::to_string(claim.id) + "-XXXXXX";
    const int fd = mkstemp(path.data());
    // The entry is neither finished nor released here, so it stays under its lease until that runs
    // out.
    if (fd < 0 || !WriteFile(fd, claim.demo)) {
        if (fd >= 0) close(fd), unlink(path.c_str());
        std::fprintf(stderr, "tyvok-board: cannot write %s for its replay\n", path.c_str());
        return;
    }
    close(fd);
    const ChildResult replay =
        RunChild({config_.verifier, "--data", config_.dataDir, "--verify", path}, config_.limits, stop_);
    unlink(path.c_str());
    // A replay cut short proves nothing about the demo, so it goes back to the queue before
    // JudgeReplay could refute it.
    if (replay.end == ChildResult::End::kStopped) {
        store_.Release(claim.id, worker);
        return;
    }
    // The result is ignored: false means the lease was lost, and this outcome is then not kept.
    store_.Finish(claim.id, worker, JudgeReplay(replay, config_.limits));
}

}  // namespace board
