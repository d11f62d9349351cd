/*
 * Keeps demos and their verdicts as rows of one table and hands the pending ones to workers. Add
 * inserts a row, Take leases it and counts the attempt, then Finish writes the outcome or Release
 * gives the row back. The store's calls borrow a connection from a fixed pool through With; Add
 * and Take, which need several statements to hold together, go through Transaction. Connection
 * turns a failed statement into a StoreError, and Result owns what libpq returned until ReadEntry
 * or the caller has copied it out. The threads of one board share only the list of idle
 * connections; everything else lives in the database.
 */
#include "board/postgres_store.h"

#include <libpq-fe.h>

#include <algorithm>
#include <condition_variable>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <vector>

namespace board {

namespace {

// Has to run inside a transaction, as the constructor does: the advisory lock lasts until COMMIT,
// so boards that start together create the table one after another, and SET LOCAL ends there too.
// The UNIQUE on sha256 is what Add's ON CONFLICT relies on. The partial index entries_queue holds
// pending rows only, so Take's search does not grow with the finished ones.
constexpr const char* kSchema = R"(
SET LOCAL client_min_messages = warning;
SELECT pg_advisory_xact_lock(7301);
CREATE TABLE IF NOT EXISTS entries (
    id BIGSERIAL PRIMARY KEY,
    sha256 TEXT NOT NULL UNIQUE,
    name TEXT NOT NULL,
    demo BYTEA NOT NULL,
    stage BIGINT,
    status TEXT NOT NULL DEFAULT 'pending',
    submitted_at BIGINT NOT NULL,
    finished_at BIGINT,
    attempts BIGINT NOT NULL DEFAULT 0,
    lease_owner TEXT,
    lease_until TIMESTAMPTZ,
    reason TEXT NOT NULL DEFAULT '',
    score BIGINT,
    stage_frame BIGINT,
    frames BIGINT,
    lives BIGINT,
    checkpoints BIGINT,
    checkpoints_total BIGINT,
    first_difference TEXT NOT NULL DEFAULT 'null'
);
CREATE INDEX IF NOT EXISTS entries_queue ON entries (id) WHERE status = 'pending';
CREATE INDEX IF NOT EXISTS entries_rank ON entries (status, stage, score DESC, id);
)";

// ReadEntry reads these by position, 0 to 15, so a change of order or number has to be made there
// as well. octet_length gives the demo's size without sending the demo.
constexpr const char* kEntryColumns =
    "id, name, status, stage, submitted_at, finished_at, octet_length(demo), attempts, reason, score, stage_frame, "
    "frames, lives, checkpoints, checkpoints_total, first_difference";

using Value = std::optional<std::string>;
Value Int(std::int64_t v) { return std::to_string(v); }
// An empty optional stays empty, which Run sends as NULL.
Value Int(const std::optional<std::int64_t>& v) { return v ? Int(*v) : std::nullopt; }

// One result, cleared when it goes.
class Result {
public:
    explicit Result(PGresult* r) : r_(r) {}
    ~Result() { PQclear(r_); }
    // The source is left with a null pointer, for which PQclear does nothing; otherwise the result
    // would be freed twice.
    Result(Result&& other) noexcept : r_(other.r_) { other.r_ = nullptr; }
    Result(const Result&) = delete;
    Result& operator=(const Result&) = delete;
    int Rows() const { return PQntuples(r_); }
    bool IsNull(int row, int col) const { return PQgetisnull(r_, row, col) != 0; }
    std::string Text(int row, int col) const {
        return std::string(PQgetvalue(r_, row, col), static_cast<std::size_t>(PQgetlength(r_, row, col)));
    }
    // libpq gives an empty string for NULL, which reads as 0 here; columns that may be NULL go
    // through MaybeInt.
    std::int64_t Int(int row, int col) const { return std::strtoll(PQgetvalue(r_, row, col), nullptr, 10); }
    std::optional<std::int64_t> MaybeInt(int row, int col) const {
        if (IsNull(row, col)) return std::nullopt;
        return Int(row, col);
    }
    std::string Bytes(int row, int col) const {
        std::size_t n = 0;
        // Run asks for results as text, so a BYTEA column arrives escaped and has to be decoded.
        // The decoded buffer belongs to libpq and is freed with PQfreemem once copied.
        unsigned char* p = PQunescapeBytea(reinterpret_cast<const unsigned char*>(PQgetvalue(r_, row, col)), &n);
        if (!p) throw StoreError("PostgreSQL: out of memory");
        std::string bytes(reinterpret_cast<const char*>(p), n);
        PQfreemem(p);
        return bytes;
    }
    std::int64_t Affected() const { return std::strtoll(PQcmdTuples(r_), nullptr, 10); }
    const PGresult* get() const { return r_; }

private:
    PGresult* r_;
};

// One open connection, taken from the pool for one call.
class Connection {
public:
    explicit Connection(PGconn* c) : c_(c) {}
    PGconn* get() const { return c_; }

    // A statement with its parameters bound; `binary[i]` sends parameter i as bytes.
    Result Run(const char* sql, const std::vector<Value>& values = {}, const std::vector<bool>& binary = {}) {
        // These arrays only point into `values`, which outlives the call to PQexecParams.
        std::vector<const char*> pointers;
        std::vector<int> lengths, formats;
        for (std::size_t i = 0; i < values.size(); ++i) {
            // A null pointer is how libpq takes NULL; an empty string keeps a valid pointer and
            // stays an empty string.
            pointers.push_back(values[i] ? values[i]->data() : nullptr);
            lengths.push_back(values[i] ? static_cast<int>(values[i]->size()) : 0);
            // Parameters past the end of `binary` go as text, so callers list flags only as far as
            // the last binary one. libpq uses the lengths for binary parameters only; text ends at
            // its NUL, which std::string supplies.
            formats.push_back(i < binary.size() && binary[i] ? 1 : 0);
        }
        Result r(PQexecParams(c_, sql, static_cast<int>(values.size()), nullptr, pointers.data(), lengths.data(),
                              formats.data(), 0));
        Check(r);
        return r;
    }
    // Statements without parameters, several at once.
    void Exec(const char* sql) {
        // PQexecParams accepts a single statement, so the schema with its several goes through
        // PQexec, which reports the last result or the first error.
        Result r(PQexec(c_, sql));
        Check(r);
    }

private:
    void Check(const Result& r) {
        // PQresultStatus of an empty pointer is PGRES_FATAL_ERROR.
        const ExecStatusType status = PQresultStatus(r.get());
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
            throw StoreError(std::string("PostgreSQL: ") + PQerrorMessage(c_));
    }
    PGconn* c_;
};

class PostgresStore final : public Store {
    // The calls below take a connection from the pool for each call.
    template <class F>
    auto With(F&& f) {
        // The call waits here while the whole pool is in use. A function run by With must not call
        // With again: with one connection in the pool it would wait for itself.
        PGconn* c = Acquire();
        // Gives the connection back from a destructor, so that a StoreError thrown by the function
        // does not shrink the pool.
        struct Giveback {
            PostgresStore& store;
            PGconn* c;
            ~Giveback() { store.Release(c); }
        } giveback{*this, c};
        Connection connection(c);
        return f(connection);
    }
    template <class F>
    auto Transaction(F&& f) {
        return With([&](Connection& c) {
            c.Exec("BEGIN");
            try {
                auto result = f(c);
                // The result is built before COMMIT but returned only after it succeeds; a failed
                // COMMIT throws and takes the same path as a failed statement.
                c.Exec("COMMIT");
                return result;
            } catch (...) {
                // Sent without Exec, whose own exception would replace the one being handled.
                // Without the rollback the connection would go back to the pool in the middle of a
                // transaction.
                PQclear(PQexec(c.get(), "ROLLBACK"));
                throw;
            }
        });
    }

    PGconn* Acquire() {
        std::unique_lock lock(mutex_);
        available_.wait(lock, [&] { return !free_.empty(); });
        PGconn* c = free_.back();
        free_.pop_back();
        // Unlocked before the reset below, which may wait on the network while other threads take
        // or return connections.
        lock.unlock();
        // A connection the server dropped (a restart) is made again once.
        if (PQstatus(c) != CONNECTION_OK) PQreset(c);
        return c;
    }
    void Release(PGconn* c) {
        {
            std::lock_guard lock(mutex_);
            free_.push_back(c);
        }
        // Each return frees one connection, so waking one waiter is enough.
        available_.notify_one();
    }

public:
    PostgresStore(const std::string& url, int connections) {
        // Zero or a negative number still opens one connection, since Acquire would otherwise wait
        // forever.
        for (int i = 0; i < std::max(1, connections); ++i) {
            PGconn* c = PQconnectdb(url.c_str());
            if (PQstatus(c) != CONNECTION_OK) {
                const std::string why = c ? PQerrorMessage(c) : "out of memory";
                // libpq hands out an object even for a failed connection, and it has to be
                // finished too. The message is copied first because it belongs to that object.
                PQfinish(c);
                // The destructor does not run for a constructor that throws, so the connections
                // opened so far are closed here.
                for (PGconn* open : free_) PQfinish(open);
                throw StoreError("cannot connect to PostgreSQL: " + why);
            }
            free_.push_back(c);
        }
        With([](Connection& c) {
            c.Exec("BEGIN");
            c.Exec(kSchema);
            c.Exec("COMMIT");
        });
    }
    ~PostgresStore() override {
        // Closes the idle connections only, so the calls of other threads must have returned by
        // now.
        for (PGconn* c : free_) PQfinish(c);
    }

    Added Add(const NewEntry& e) override {
        return Transaction([&](Connection& c) {
            // RETURNING yields a row only for a real insert; a known hash yields none and is
            // looked up below. Inserting first lets the UNIQUE constraint decide between two
            // boards that send the same demo at once, which a SELECT beforehand could not.
            Result inserted = c.Run(
                "INSERT INTO entries (sha256, name, demo, stage, submitted_at) VALUES ($1, $2, $3, $4, $5) "
                "ON CONFLICT (sha256) DO NOTHING RETURNING id",
                {e.sha256, e.name, e.demo, Int(e.stage), Int(e.submittedAt)}, {false, false, true});
            if (inserted.Rows() == 1) return Added{inserted.Int(0, 0), true, Status::kPending};
            Result found = c.Run("SELECT id, status FROM entries WHERE sha256 = $1", {e.sha256});
            if (found.Rows() != 1) throw StoreError("PostgreSQL: the entry of a known demo is gone");
            // A status name this program does not know is read as refuted, so it is not taken for
            // pending or verified.
            return Added{found.Int(0, 0), false, StatusFromName(found.Text(0, 1)).value_or(Status::kRefuted)};
        });
    }

    std::optional<Entry> Find(std::int64_t id) override {
        return With([&](Connection& c) -> std::optional<Entry> {
            Result r = c.Run((std::string("SELECT ") + kEntryColumns + " FROM entries WHERE id = $1").c_str(), {Int(id)});
            if (r.Rows() != 1) return std::nullopt;
            return ReadEntry(r, 0);
        });
    }

    std::optional<std::string> Demo(std::int64_t id) override {
        return With([&](Connection& c) -> std::optional<std::string> {
            Result r = c.Run("SELECT demo FROM entries WHERE id = $1", {Int(id)});
            if (r.Rows() != 1) return std::nullopt;
            return r.Bytes(0, 0);
        });
    }

    std::vector<Entry> Ranked(std::optional<std::int64_t> stage, int limit) override {
        return With([&](Connection& c) {
            // A NULL stage switches the filter off and ranks all stages together. The casts give
            // $1 a type, which IS NULL alone leaves open. Equal scores go by id, the earlier entry
            // first.
            Result r = c.Run((std::string("SELECT ") + kEntryColumns +
                              " FROM entries WHERE status = 'verified' AND ($1::BIGINT IS NULL OR stage = $1::BIGINT)"
                              " ORDER BY score DESC, id LIMIT $2")
                                 .c_str(),
                             {Int(stage), Int(limit)});
            return ReadAll(r);
        });
    }

    std::vector<std::int64_t> RankedStages() override {
        return With([&](Connection& c) {
            Result r = c.Run(
                "SELECT DISTINCT stage FROM entries WHERE status = 'verified' AND stage IS NOT NULL ORDER BY stage");
            std::vector<std::int64_t> stages;
            for (int row = 0; row < r.Rows(); ++row) stages.push_back(r.Int(row, 0));
            return stages;
        });
    }

    std::vector<Entry> Latest(Status status, int limit) override {
        return With([&](Connection& c) {
            Result r = c.Run((std::string("SELECT ") + kEntryColumns +
                              " FROM entries WHERE status = $1 ORDER BY id DESC LIMIT $2")
                                 .c_str(),
                             {std::string(StatusName(status)), Int(limit)});
            return ReadAll(r);
        });
    }

    std::optional<Claim> Take(const std::string& worker, int leaseSeconds, int maxAttempts) override {
        return Transaction([&](Connection& c) -> std::optional<Claim> {
            // Comes before the search, which does not look at attempts and would hand out a spent
            // entry again. With maxAttempts 3, an entry taken three times whose last lease ran out
            // has attempts 3 and is refuted here; one whose lease still runs is left to its
            // worker.
            c.Run("UPDATE entries SET status = 'refuted', reason = $1, finished_at = $2, lease_owner = NULL, "
                  "lease_until = NULL WHERE id IN (SELECT id FROM entries WHERE status = 'pending' "
                  "AND attempts >= $3 AND (lease_until IS NULL OR lease_until < now()) FOR UPDATE SKIP LOCKED)",
                  {GaveUpReason(maxAttempts), Int(std::time(nullptr)), Int(maxAttempts)});
            // The row stays locked until COMMIT, and by then the lease below keeps others off, so
            // there is no moment when two workers see it as free.
            Result next = c.Run(
                "SELECT id, demo, attempts FROM entries WHERE status = 'pending' "
                "AND (lease_until IS NULL OR lease_until < now()) ORDER BY id LIMIT 1 FOR UPDATE SKIP LOCKED");
            // Returning nothing still commits, which keeps the entries refuted above.
            if (next.Rows() != 1) return std::nullopt;
            // Counts the attempt that starts now. It is stored before the replay, so a worker that
            // dies in the middle has used it up.
            Claim claim{next.Int(0, 0), next.Bytes(0, 1), next.Int(0, 2) + 1};
            // The lease is set and compared with the database's now(), so the clocks of the boards
            // need not agree.
            c.Run("UPDATE entries SET lease_owner = $1, lease_until = now() + $2 * interval '1 second', "
                  "attempts = $3 WHERE id = $4",
                  {worker, Int(leaseSeconds), Int(claim.attempts), Int(claim.id)});
            return claim;
        });
    }

    bool Finish(std::int64_t id, const std::string& worker, const Outcome& o) override {
        return With([&](Connection& c) {
            // The owner in the WHERE keeps out a worker whose lease ran out and passed to another:
            // it changes no row and gets false. The lease's end is not checked, so a late worker
            // still succeeds as long as nobody else has taken the entry.
            Result r = c.Run(
                "UPDATE entries SET status = $1, reason = $2, score = $3, stage_frame = $4, frames = $5, lives = $6, "
                "checkpoints = $7, checkpoints_total = $8, first_difference = $9, finished_at = $10, "
                "lease_owner = NULL, lease_until = NULL "
                "WHERE id = $11 AND lease_owner = $12 AND status = 'pending'",
                {std::string(StatusName(o.status)), o.reason, Int(o.score), Int(o.stageFrame), Int(o.frames),
                 Int(o.lives), Int(o.checkpoints), Int(o.checkpointsTotal), o.firstDifference,
                 Int(std::time(nullptr)), Int(id), worker});
            return r.Affected() == 1;
        });
    }

    void Release(std::int64_t id, const std::string& worker) override {
        With([&](Connection& c) {
            // Undoes the count made by Take (1 to 2, back to 1), so handing a demo back costs no
            // attempt. After a Finish or a change of owner it matches no row and does nothing.
            c.Run("UPDATE entries SET lease_owner = NULL, lease_until = NULL, attempts = attempts - 1 "
                  "WHERE id = $1 AND lease_owner = $2 AND status = 'pending'",
                  {Int(id), worker});
        });
    }

    // A dead board's leases run out by themselves; the live boards' are theirs.
    void ReleaseStaleLeases() override {}

private:
    // The numbers are positions in kEntryColumns. MaybeInt is used where the schema allows NULL,
    // so that a missing score stays apart from a score of 0.
    static Entry ReadEntry(const Result& r, int row) {
        Entry e;
        e.id = r.Int(row, 0);
        e.name = r.Text(row, 1);
        e.status = StatusFromName(r.Text(row, 2)).value_or(Status::kRefuted);
        e.stage = r.MaybeInt(row, 3);
        e.submittedAt = r.Int(row, 4);
        e.finishedAt = r.MaybeInt(row, 5);
        e.demoBytes = r.Int(row, 6);
        e.attempts = r.Int(row, 7);
        e.outcome.status = e.status;
        e.outcome.reason = r.Text(row, 8);
        e.outcome.score = r.MaybeInt(row, 9);
        e.outcome.stageFrame = r.MaybeInt(row, 10);
        e.outcome.frames = r.MaybeInt(row, 11);
        e.outcome.lives = r.MaybeInt(row, 12);
        e.outcome.checkpoints = r.MaybeInt(row, 13);
        e.outcome.checkpointsTotal = r.MaybeInt(row, 14);
        e.outcome.firstDifference = r.Text(row, 15);
        return e;
    }
    static std::vector<Entry> ReadAll(const Result& r) {
        std::vector<Entry> entries;
        for (int row = 0; row < r.Rows(); ++row) entries.push_back(ReadEntry(r, row));
        return entries;
    }

    // Guards free_ alone. A connection in use has left the list and belongs to one thread, so its
    // statements run without the lock.
    std::mutex mutex_;
    std::condition_variable available_;
    std::vector<PGconn*> free_;
};

}  // namespace

std::unique_ptr<Store> OpenPostgresStore(const std::string& url, int connections) {
    return std::make_unique<PostgresStore>(url, connections);
}

}  // namespace board
