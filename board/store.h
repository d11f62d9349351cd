// The board's storage: every entry (a submitted demo and what its replay
// proved) and the queue of demos waiting for their replay, which is the
// entries still pending. Two implementations: SQLite (one board on one file)
// and PostgreSQL (several boards sharing one database). Every change is one
// transaction; every value goes in as a bound parameter.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace board {

enum class Status { kPending, kVerified, kRefuted, kMarked };
const char* StatusName(Status status);
std::optional<Status> StatusFromName(const std::string& name);

// What a finished replay proved, as it is kept.
struct Outcome {
    Status status = Status::kRefuted;
    std::string reason;
    std::optional<std::int64_t> score, stageFrame, frames, lives, checkpoints, checkpointsTotal;
    std::string firstDifference = "null";  // JSON: null or the verdict's object
};

struct Entry {
    std::int64_t id = 0;
    std::string name;
    Status status = Status::kPending;
    std::optional<std::int64_t> stage;
    std::int64_t submittedAt = 0;  // seconds since 1970 (UTC)
    std::optional<std::int64_t> finishedAt;
    std::int64_t demoBytes = 0;
    std::int64_t attempts = 0;  // replays started
    Outcome outcome;            // meaningful once the status is not pending
};

struct NewEntry {
    std::string sha256;  // of the demo's bytes: the same demo is one entry
    std::string name;
    std::string demo;
    std::optional<std::int64_t> stage;
    std::int64_t submittedAt = 0;
};

// A pending demo taken by one verifier until `leaseSeconds` from the take.
struct Claim {
    std::int64_t id = 0;
    std::string demo;
    std::int64_t attempts = 0;  // with this one
};

class StoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Store {
public:
    virtual ~Store() = default;

    // The entry's id, and whether it is new (false: the same demo was there).
    struct Added {
        std::int64_t id;
        bool isNew;
        Status status;
    };
    virtual Added Add(const NewEntry& entry) = 0;
    virtual std::optional<Entry> Find(std::int64_t id) = 0;
    virtual std::optional<std::string> Demo(std::int64_t id) = 0;
    // Verified entries, best score first (then the earlier one); any stage when none is given.
    virtual std::vector<Entry> Ranked(std::optional<std::int64_t> stage, int limit) = 0;
    // The stages that have verified entries, in order.
    virtual std::vector<std::int64_t> RankedStages() = 0;
    // The newest entries of one status.
    virtual std::vector<Entry> Latest(Status status, int limit) = 0;

    // Takes the oldest pending demo that no live lease holds, for `worker`;
    // a demo taken `maxAttempts` times without an outcome is refuted instead.
    virtual std::optional<Claim> Take(const std::string& worker, int leaseSeconds, int maxAttempts) = 0;
    // Keeps the outcome if `worker` still holds the lease; false when it does not.
    virtual bool Finish(std::int64_t id, const std::string& worker, const Outcome& outcome) = 0;
    // Gives a taken demo back to the queue (the board stops before its replay ended).
    virtual void Release(std::int64_t id, const std::string& worker) = 0;
    // At start: the leases a dead board of this storage held (SQLite: any, one board a file).
    virtual void ReleaseStaleLeases() = 0;
};

// The reason of a demo whose replays never finished (the verifier's machine died each time).
std::string GaveUpReason(int maxAttempts);

// "postgresql://…" or "postgres://…" opens PostgreSQL, anything else is an SQLite file.
std::unique_ptr<Store> OpenStore(const std::string& db, int connections);

}  // namespace board
