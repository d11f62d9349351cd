/*
 * Keeps the board's entries in one SQLite file, over a single connection that the threads share.
 * Each call holds mutex_ from start to end, and Add, Take and Finish also open a Transaction that
 * rolls back unless Commit was reached. Statement wraps one prepared statement: bind the values,
 * call Step, then read the columns of the current row, with failures thrown as StoreError. An
 * entry is added as pending, leased by Take, and closed by Finish or handed back by Release.
 */
#include "board/sqlite_store.h"

#include <sqlite3.h>

#include <ctime>
#include <mutex>

namespace board {

namespace {

// Runs at each start and leaves an existing table as it is, so a column added here does not appear
// in an old file. Times, lease_until included, are whole Unix seconds, compared with Now().
constexpr const char* kSchema = R"(
CREATE TABLE IF NOT EXISTS entries (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    sha256 TEXT NOT NULL UNIQUE,
    name TEXT NOT NULL,
    demo BLOB NOT NULL,
    stage INTEGER,
    status TEXT NOT NULL DEFAULT 'pending',
    submitted_at INTEGER NOT NULL,
    finished_at INTEGER,
    attempts INTEGER NOT NULL DEFAULT 0,
    lease_owner TEXT,
    lease_until INTEGER,
    reason TEXT NOT NULL DEFAULT '',
    score INTEGER,
    stage_frame INTEGER,
    frames INTEGER,
    lives INTEGER,
    checkpoints INTEGER,
    checkpoints_total INTEGER,
    first_difference TEXT NOT NULL DEFAULT 'null'
);
CREATE INDEX IF NOT EXISTS entries_queue ON entries (status, id);
CREATE INDEX IF NOT EXISTS entries_rank ON entries (status, stage, score DESC, id);
)";

// The columns an Entry is read from, in ReadEntry's order.
constexpr const char* kEntryColumns =
    "id, name, status, stage, submitted_at, finished_at, length(demo), attempts, reason, score, stage_frame, "
    "frames, lives, checkpoints, checkpoints_total, first_difference";

std::int64_t Now() { return static_cast<std::int64_t>(std::time(nullptr)); }

// Parameters count from 1 and columns from 0, as in SQLite itself. Column values are those of the
// row the last Step stopped at.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) : db_(db) {
        // A failed prepare leaves stmt_ null, so there is nothing to finalize although the
        // destructor does not run.
        if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK) Fail("prepare");
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& Bind(int at, std::int64_t v) { return Check(sqlite3_bind_int64(stmt_, at, v)); }
    Statement& Bind(int at, const std::string& v) {
        // SQLITE_TRANSIENT makes SQLite copy the value. Callers bind temporaries, such as the text
        // of GaveUpReason, that are gone before Step runs.
        return Check(sqlite3_bind_text(stmt_, at, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT));
    }
    Statement& BindBlob(int at, const std::string& v) {
        return Check(sqlite3_bind_blob(stmt_, at, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT));
    }
    Statement& Bind(int at, const std::optional<std::int64_t>& v) {
        return v ? Bind(at, *v) : Check(sqlite3_bind_null(stmt_, at));
    }

    // True while there is a row.
    bool Step() {
        // Writes need a Step too: nothing runs until then, and they end at once with SQLITE_DONE,
        // so false is not a failure.
        const int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_ROW) return true;
        if (rc != SQLITE_DONE) Fail("step");
        return false;
    }
    std::int64_t Int(int col) const { return sqlite3_column_int64(stmt_, col); }
    std::optional<std::int64_t> MaybeInt(int col) const {
        // SQLite reads NULL as 0 through sqlite3_column_int64, so the type is asked first.
        if (sqlite3_column_type(stmt_, col) == SQLITE_NULL) return std::nullopt;
        return Int(col);
    }
    std::string Text(int col) const {
        // Reads text and blobs alike, by length, so zero bytes in a demo survive. For an empty
        // blob SQLite returns a null pointer, which becomes an empty string.
        const void* p = sqlite3_column_blob(stmt_, col);
        const int n = sqlite3_column_bytes(stmt_, col);
        return p ? std::string(static_cast<const char*>(p), static_cast<std::size_t>(n)) : std::string();
    }

private:
    Statement& Check(int rc) {
        if (rc != SQLITE_OK) Fail("bind");
        return *this;
    }
    [[noreturn]] void Fail(const char* what) const {
        // sqlite3_errmsg describes the latest call on the connection, so this has to come before
        // any other call.
        throw StoreError(std::string("SQLite ") + what + ": " + sqlite3_errmsg(db_));
    }
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
};

class SqliteStore final : public Store {
public:
    explicit SqliteStore(const std::string& path) {
        // NOMUTEX turns off SQLite's own locking of the connection; mutex_ has to be held for each
        // use of db_ instead.
        if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                            nullptr) != SQLITE_OK) {
            const std::string why = db_ ? sqlite3_errmsg(db_) : "out of memory";
            // A failed open usually still yields a handle that has to be closed, and the message
            // is copied before that.
            sqlite3_close(db_);
            throw StoreError("cannot open " + path + ": " + why);
        }
        // Set first, so that the statements below also wait up to 5 seconds for another process's
        // lock before they fail.
        sqlite3_busy_timeout(db_, 5000);
        Exec("PRAGMA journal_mode=WAL");
        Exec("PRAGMA foreign_keys=ON");
        Exec(kSchema);
    }
    ~SqliteStore() override { sqlite3_close(db_); }

    Added Add(const NewEntry& e) override {
        std::lock_guard lock(mutex_);
        // The order of lock, transaction and statements matters: on a throw they go in reverse, so
        // the statements are finalized, then the rollback runs, and only then is the mutex
        // released.
        Transaction tx(*this);
        Statement insert(db_,
                         "INSERT INTO entries (sha256, name, demo, stage, submitted_at) VALUES (?, ?, ?, ?, ?) "
                         "ON CONFLICT (sha256) DO NOTHING");
        insert.Bind(1, e.sha256).Bind(2, e.name).BindBlob(3, e.demo).Bind(4, e.stage).Bind(5, e.submittedAt);
        insert.Step();
        // Read straight after the insert: a known hash changes 0 rows. sqlite3_last_insert_rowid
        // is used only for a new row, since after a conflict it would still give the id of an
        // earlier insert.
        Added added{0, sqlite3_changes(db_) == 1, Status::kPending};
        if (added.isNew) {
            added.id = sqlite3_last_insert_rowid(db_);
        } else {
            Statement find(db_, "SELECT id, status FROM entries WHERE sha256 = ?");
            find.Bind(1, e.sha256);
            if (!find.Step()) throw StoreError("SQLite: the entry of a known demo is gone");
            added.id = find.Int(0);
            // An unknown status name counts as refuted.
            added.status = StatusFromName(find.Text(1)).value_or(Status::kRefuted);
        }
        tx.Commit();
        return added;
    }

    std::optional<Entry> Find(std::int64_t id) override {
        std::lock_guard lock(mutex_);
        Statement s(db_, (std::string("SELECT ") + kEntryColumns + " FROM entries WHERE id = ?").c_str());
        s.Bind(1, id);
        if (!s.Step()) return std::nullopt;
        return ReadEntry(s);
    }

    std::optional<std::string> Demo(std::int64_t id) override {
        std::lock_guard lock(mutex_);
        Statement s(db_, "SELECT demo FROM entries WHERE id = ?");
        s.Bind(1, id);
        if (!s.Step()) return std::nullopt;
        // Text returns a blob's bytes unchanged.
        return s.Text(0);
    }

    std::vector<Entry> Ranked(std::optional<std::int64_t> stage, int limit) override {
        std::lock_guard lock(mutex_);
        // ?1 stands twice but is bound once; bound as NULL it lets each stage through.
        Statement s(db_, (std::string("SELECT ") + kEntryColumns +
                          " FROM entries WHERE status = 'verified' AND (?1 IS NULL OR stage = ?1)"
                          " ORDER BY score DESC, id LIMIT ?2")
                             .c_str());
        s.Bind(1, stage).Bind(2, static_cast<std::int64_t>(limit));
        return ReadAll(s);
    }

    std::vector<std::int64_t> RankedStages() override {
        std::lock_guard lock(mutex_);
        Statement s(db_, "SELECT DISTINCT stage FROM entries WHERE status = 'verified' AND stage IS NOT NULL ORDER BY stage");
        std::vector<std::int64_t> stages;
        while (s.Step()) stages.push_back(s.Int(0));
        return stages;
    }

    std::vector<Entry> Latest(Status status, int limit) override {
        std::lock_guard lock(mutex_);
        Statement s(db_, (std::string("SELECT ") + kEntryColumns +
                          " FROM entries WHERE status = ? ORDER BY id DESC LIMIT ?")
                             .c_str());
        s.Bind(1, std::string(StatusName(status))).Bind(2, static_cast<std::int64_t>(limit));
        return ReadAll(s);
    }

    std::optional<Claim> Take(const std::string& worker, int leaseSeconds, int maxAttempts) override {
        std::lock_guard lock(mutex_);
        // One reading of the clock serves the whole call, so the two searches agree on which
        // leases have run out.
        const std::int64_t now = Now();
        Transaction tx(*this);
        // Refutes entries that have used up their attempts and are not under a running lease; the
        // search below does not check attempts and would take them again.
        Statement giveUp(db_,
                         "UPDATE entries SET status = 'refuted', reason = ?, finished_at = ?, lease_owner = NULL, "
                         "lease_until = NULL WHERE status = 'pending' AND attempts >= ? "
                         "AND (lease_until IS NULL OR lease_until < ?)");
        giveUp.Bind(1, GaveUpReason(maxAttempts)).Bind(2, now).Bind(3, static_cast<std::int64_t>(maxAttempts));
        giveUp.Bind(4, now).Step();
        Statement next(db_,
                       "SELECT id, demo, attempts FROM entries WHERE status = 'pending' "
                       "AND (lease_until IS NULL OR lease_until < ?) ORDER BY id LIMIT 1");
        next.Bind(1, now);
        std::optional<Claim> claim;
        if (next.Step()) {
            // The raised count is stored with the lease, before the replay starts, so a crash
            // during it still counts as an attempt.
            claim = Claim{next.Int(0), next.Text(1), next.Int(2) + 1};
            Statement take(db_, "UPDATE entries SET lease_owner = ?, lease_until = ?, attempts = ? WHERE id = ?");
            // At 1000 with 60 seconds the lease ends at 1060; as the search asks for less than
            // now, others can take the entry from 1061.
            take.Bind(1, worker).Bind(2, now + leaseSeconds).Bind(3, claim->attempts).Bind(4, claim->id).Step();
        }
        // Commits even when nothing was found, to keep the entries refuted above.
        tx.Commit();
        return claim;
    }

    bool Finish(std::int64_t id, const std::string& worker, const Outcome& o) override {
        std::lock_guard lock(mutex_);
        Transaction tx(*this);
        // Matches only while the entry is pending and leased to this worker, so a result that
        // comes after another worker took over, or a second Finish, changes nothing and returns
        // false.
        Statement s(db_,
                    "UPDATE entries SET status = ?, reason = ?, score = ?, stage_frame = ?, frames = ?, lives = ?, "
                    "checkpoints = ?, checkpoints_total = ?, first_difference = ?, finished_at = ?, "
                    "lease_owner = NULL, lease_until = NULL WHERE id = ? AND lease_owner = ? AND status = 'pending'");
        s.Bind(1, std::string(StatusName(o.status))).Bind(2, o.reason).Bind(3, o.score).Bind(4, o.stageFrame);
        s.Bind(5, o.frames).Bind(6, o.lives).Bind(7, o.checkpoints).Bind(8, o.checkpointsTotal);
        s.Bind(9, o.firstDifference).Bind(10, Now()).Bind(11, id).Bind(12, worker);
        s.Step();
        const bool kept = sqlite3_changes(db_) == 1;
        tx.Commit();
        return kept;
    }

    void Release(std::int64_t id, const std::string& worker) override {
        std::lock_guard lock(mutex_);
        // Takes back the attempt that Take counted. A single UPDATE is atomic by itself, so no
        // Transaction is opened.
        Statement s(db_,
                    "UPDATE entries SET lease_owner = NULL, lease_until = NULL, attempts = attempts - 1 "
                    "WHERE id = ? AND lease_owner = ? AND status = 'pending'");
        s.Bind(1, id).Bind(2, worker).Step();
    }

    void ReleaseStaleLeases() override {
        std::lock_guard lock(mutex_);
        // Clears every pending lease, also those still running, so it belongs before any worker
        // takes an entry: a worker that held one would have its Finish refused. The attempts stay
        // counted, so a demo that keeps bringing the board down still reaches the limit.
        Exec("UPDATE entries SET lease_owner = NULL, lease_until = NULL WHERE status = 'pending'");
    }

private:
    class Transaction {
    public:
        // IMMEDIATE takes the write lock at the start, so no other process can write between the
        // reads and writes of one call. The caller holds mutex_, and transactions must not be
        // nested, since SQLite refuses a second BEGIN.
        explicit Transaction(SqliteStore& store) : store_(store) { store_.Exec("BEGIN IMMEDIATE"); }
        ~Transaction() {
            // Calls sqlite3_exec directly because Exec throws, which a destructor must not do.
            if (!done_) sqlite3_exec(store_.db_, "ROLLBACK", nullptr, nullptr, nullptr);
        }
        void Commit() {
            store_.Exec("COMMIT");
            // Set only once COMMIT has succeeded, so a failed one is rolled back by the
            // destructor.
            done_ = true;
        }

    private:
        SqliteStore& store_;
        bool done_ = false;
    };

    void Exec(const char* sql) {
        char* error = nullptr;
        if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
            // Copied before the buffer is freed; SQLite allocated it, so sqlite3_free releases it.
            const std::string why = error ? error : sqlite3_errmsg(db_);
            sqlite3_free(error);
            throw StoreError("SQLite: " + why);
        }
    }

    // Needs a Step that returned true. The numbers follow kEntryColumns, so both change together.
    static Entry ReadEntry(const Statement& s) {
        Entry e;
        e.id = s.Int(0);
        e.name = s.Text(1);
        e.status = StatusFromName(s.Text(2)).value_or(Status::kRefuted);
        e.stage = s.MaybeInt(3);
        e.submittedAt = s.Int(4);
        e.finishedAt = s.MaybeInt(5);
        e.demoBytes = s.Int(6);
        e.attempts = s.Int(7);
        e.outcome.status = e.status;
        e.outcome.reason = s.Text(8);
        e.outcome.score = s.MaybeInt(9);
        e.outcome.stageFrame = s.MaybeInt(10);
        e.outcome.frames = s.MaybeInt(11);
        e.outcome.lives = s.MaybeInt(12);
        e.outcome.checkpoints = s.MaybeInt(13);
        e.outcome.checkpointsTotal = s.MaybeInt(14);
        e.outcome.firstDifference = s.Text(15);
        return e;
    }
    // Steps through the rows that are left, so the statement is used up afterwards.
    static std::vector<Entry> ReadAll(Statement& s) {
        std::vector<Entry> entries;
        while (s.Step()) entries.push_back(ReadEntry(s));
        return entries;
    }

    sqlite3* db_ = nullptr;
    std::mutex mutex_;
};

}  // namespace

std::unique_ptr<Store> OpenSqliteStore(const std::string& path) { return std::make_unique<SqliteStore>(path); }

}  // namespace board
