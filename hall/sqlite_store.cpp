/*
 * Keeps runs and their packed demos in SQLite, with writes going through one connection under
 * `write_mutex_` and reads through a pool of read-only connections. A submitting thread queues
 * itself in `batch_`; one of the waiting threads then stores the whole queue in a single
 * transaction and wakes the others with their results. A run starts with status 0, gets its
 * verdict through `Finish`, and is ranked by `Top` while it has status 1 and isn't hidden. The
 * constructor must finish before a reader is opened, since it creates the file and the tables. The
 * helper classes finalise statements, roll back transactions and return readers on the way out,
 * also when a `StoreError` is thrown.
 */
#include "hall/sqlite_store.h"

#include <filesystem>

namespace hall {
namespace {

// The literals 0 and 1 for `status` have to agree with the numbers of `RunStatus`, which `Finish`
// writes. `Top` names `runs_by_score` and `runs_by_time` with INDEXED BY, so renaming either, or
// changing its WHERE clause, can make that query fail to prepare.
constexpr const char* kSchema = R"sql(
CREATE TABLE runs(
  id INTEGER PRIMARY KEY,
  sha256 BLOB NOT NULL UNIQUE,
  name TEXT NOT NULL,
  submitted_ms INTEGER NOT NULL,
  demo_bytes INTEGER NOT NULL,
  status INTEGER NOT NULL DEFAULT 0,
  score INTEGER NOT NULL DEFAULT 0,
  reason TEXT NOT NULL DEFAULT '',
  game_ms INTEGER NOT NULL DEFAULT 0,
  verified_ms INTEGER NOT NULL DEFAULT 0,
  hidden INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE demos(
  run_id INTEGER PRIMARY KEY REFERENCES runs(id),
  zstd BLOB NOT NULL
);
CREATE INDEX runs_by_score ON runs(score DESC, id, status, hidden) WHERE status = 1 AND hidden = 0;
CREATE INDEX runs_by_time ON runs(submitted_ms, score, status, hidden)
  WHERE status = 1 AND hidden = 0;
CREATE INDEX runs_waiting ON runs(id) WHERE status = 0;
)sql";

// Waits this long for another connection's write (a --hide or a backup from another process).
constexpr int kBusyMs = 5000;
// Readers kept open: one per thread that answers requests, and one for the workers.
constexpr size_t kMostIdleReaders = 8;

// `sqlite3_errmsg` describes the latest failed call on the connection, so call this before using
// `db` for anything else.
[[noreturn]] void Fail(sqlite3* db, const std::string& what) {
    throw StoreError(what + ": " + (db ? sqlite3_errmsg(db) : "out of memory"));
}

void Exec(sqlite3* db, const char* sql) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        // The text is copied first, because the message is SQLite's memory and is freed before the
        // throw.
        std::string text = message ? message : sqlite3_errmsg(db);
        sqlite3_free(message);
        throw StoreError(text);
    }
}

sqlite3* Open(const std::string& path, int flags) {
    sqlite3* db = nullptr;
    // NOMUTEX leaves out SQLite's own lock on the connection, so two threads must not use one at
    // once: `write_mutex_` sees to that for the writer, and `Reader` lends each reader to one call
    // at a time.
    if (sqlite3_open_v2(path.c_str(), &db, flags | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
        std::string why = db ? sqlite3_errmsg(db) : "out of memory";
        // A failed open usually still yields a handle that has to be closed, and closing null does
        // nothing.
        sqlite3_close(db);
        throw StoreError("cannot open " + path + ": " + why);
    }
    sqlite3_busy_timeout(db, kBusyMs);
    sqlite3_extended_result_codes(db, 1);
    return db;
}

// A prepared statement, finalised when it goes.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) : db_(db) {
        // When this throws, the destructor doesn't run; nothing leaks, since SQLite leaves `stmt_`
        // null after a failed prepare.
        if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK) Fail(db, "prepare");
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& Bind(int i, int64_t v) { return Check(sqlite3_bind_int64(stmt_, i, v)); }
    Statement& Bind(int i, const std::string& v) {
        // SQLITE_TRANSIENT makes SQLite take its own copy, so the caller's value may go before
        // `Step`. Parameters count from 1, while the columns read below count from 0.
        return Check(sqlite3_bind_text(stmt_, i, v.data(), int(v.size()), SQLITE_TRANSIENT));
    }
    Statement& Bind(int i, const uint8_t* data, size_t size) {
        return Check(sqlite3_bind_blob64(stmt_, i, data, size, SQLITE_TRANSIENT));
    }
    // True while there is a row.
    bool Step() {
        int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_ROW) return true;
        if (rc == SQLITE_DONE) return false;
        Fail(db_, "step");
    }
    int64_t Int(int col) { return sqlite3_column_int64(stmt_, col); }
    std::string Text(int col) {
        // The text is asked for before its length: the call may convert the value, and
        // `sqlite3_column_bytes` then gives the length of the converted form. NULL becomes an
        // empty string.
        const unsigned char* text = sqlite3_column_text(stmt_, col);
        return text ? std::string(reinterpret_cast<const char*>(text),
                                  size_t(sqlite3_column_bytes(stmt_, col)))
                    : std::string();
    }
    std::vector<uint8_t> Blob(int col) {
        // The pointer belongs to the statement and lasts until its next step or its end, hence the
        // copy. An empty blob gives null and length 0, which makes an empty vector.
        const uint8_t* data = static_cast<const uint8_t*>(sqlite3_column_blob(stmt_, col));
        return std::vector<uint8_t>(data, data + sqlite3_column_bytes(stmt_, col));
    }

private:
    Statement& Check(int rc) {
        if (rc != SQLITE_OK) Fail(db_, "bind");
        return *this;
    }
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
};

// A write transaction, rolled back unless committed.
class Transaction {
public:
    // IMMEDIATE takes the write lock at once, so waiting for another process happens here and not
    // halfway, and what the transaction reads can't be changed by another writer before it writes.
    explicit Transaction(sqlite3* db) : db_(db) { Exec(db_, "BEGIN IMMEDIATE"); }
    ~Transaction() {
        // The result is ignored, as a destructor must not throw.
        if (db_) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    void Commit() {
        Exec(db_, "COMMIT");
        // Cleared after COMMIT has succeeded: if that throws, `db_` is still set and the
        // destructor rolls back.
        db_ = nullptr;
    }

private:
    sqlite3* db_;
};

// `ReadRun` reads these by position, so a column added or moved here needs the same change there.
constexpr const char* kRunColumns =
    "id, name, status, score, reason, game_ms, submitted_ms, verified_ms, hidden";

Run ReadRun(Statement& s) {
    Run r;
    r.id = s.Int(0);
    r.name = s.Text(1);
    r.status = RunStatus(s.Int(2));
    r.score = int32_t(s.Int(3));
    r.reason = s.Text(4);
    r.game_ms = s.Int(5);
    r.submitted_ms = s.Int(6);
    r.verified_ms = s.Int(7);
    r.hidden = s.Int(8) != 0;
    return r;
}

}  // namespace

// A reader connection for the length of one call.
class SqliteStore::Reader {
public:
    // Declare a `Reader` before the `Statement` that uses it. Locals go in reverse order, so the
    // statement is finalised before the connection returns to the pool, where another thread may
    // take it or `GiveBack` may close it.
    explicit Reader(SqliteStore& store) : store_(store), db_(store.TakeReader()) {}
    ~Reader() { store_.GiveBack(db_); }
    sqlite3* db() const { return db_; }

private:
    SqliteStore& store_;
    sqlite3* db_;
};

SqliteStore::SqliteStore(const std::string& path) : path_(path) {
    // A bare file name such as "hall.db" has no parent folder, and then there is none to make.
    std::filesystem::path folder = std::filesystem::path(path).parent_path();
    std::error_code ec;
    if (!folder.empty()) std::filesystem::create_directories(folder, ec);
    if (ec) throw StoreError("cannot make the folder " + folder.string() + ": " + ec.message());
    writer_ = Open(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    try {
        // WAL: readers go on while a run is written. FULL: each commit is synced before the
        // submission is acknowledged.
        Exec(writer_, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; PRAGMA foreign_keys=ON");
        Transaction t(writer_);
        Statement version(writer_, "PRAGMA user_version");
        version.Step();
        int64_t found = version.Int(0);
        if (found > kSchemaVersion)
            throw StoreError(path + " is of a later hall (schema " + std::to_string(found) +
                             "; this hall knows " + std::to_string(kSchemaVersion) + ")");
        if (found == 0) {
            Exec(writer_, kSchema);
            Exec(writer_, ("PRAGMA user_version=" + std::to_string(kSchemaVersion)).c_str());
        }
        t.Commit();
    } catch (...) {
        // The destructor doesn't run for a constructor that throws, so the writer is closed here.
        // The statement and the transaction have already gone by now.
        sqlite3_close(writer_);
        throw;
    }
}

SqliteStore::~SqliteStore() {
    // `all_readers_` includes the idle ones, so closing `idle_readers_` too would close them
    // twice. No call may still be running.
    for (sqlite3* db : all_readers_) sqlite3_close(db);
    sqlite3_close(writer_);
}

sqlite3* SqliteStore::TakeReader() {
    {
        std::lock_guard lock(readers_mutex_);
        if (!idle_readers_.empty()) {
            sqlite3* db = idle_readers_.back();
            idle_readers_.pop_back();
            return db;
        }
    }
    // Opened without the lock, so a slow open doesn't hold up threads that take or return other
    // readers. Nothing limits how many are open at once; `GiveBack` trims the pool afterwards.
    sqlite3* db = Open(path_, SQLITE_OPEN_READONLY);
    std::lock_guard lock(readers_mutex_);
    all_readers_.push_back(db);
    return db;
}

void SqliteStore::GiveBack(sqlite3* db) {
    std::lock_guard lock(readers_mutex_);
    if (idle_readers_.size() < kMostIdleReaders) {
        idle_readers_.push_back(db);
        return;
    }
    // With 8 already idle, the ninth is closed, and is taken off the list first so that the
    // destructor doesn't close it again.
    std::erase(all_readers_, db);
    sqlite3_close(db);
}

Submission SqliteStore::Submit(const NewRun& run) {
    // Lives on this thread's stack while other threads hold its address, which works because the
    // thread stays here until `done` is set.
    Waiting me{&run, {}, {}, false};
    std::unique_lock lock(batch_mutex_);
    batch_.push_back(&me);
    // Say A is committing when B and C arrive. Both wait; when A is finished, one of them, say B,
    // wakes to find nobody committing and takes {B, C}. C then sleeps on until B has set its
    // `done`.
    batch_changed_.wait(lock, [&] { return me.done || !committing_; });
    if (!me.done) {
        // No commit is under way: this thread makes the next, with every submission waiting.
        committing_ = true;
        std::vector<Waiting*> batch;
        // Emptying the queue before unlocking lets new arrivals gather for the next commit while
        // this one is synced.
        batch.swap(batch_);
        lock.unlock();
        StoreBatch(batch);
        lock.lock();
        committing_ = false;
        // Set under the lock, after the results are written: a waiter that sees `done` may return
        // at once, and its `Waiting` is gone from then on.
        for (Waiting* w : batch) w->done = true;
        batch_changed_.notify_all();
    }
    if (!me.error.empty()) throw StoreError(me.error);
    return me.result;
}

void SqliteStore::StoreBatch(std::vector<Waiting*>& batch) {
    std::lock_guard lock(write_mutex_);
    try {
        Transaction t(writer_);
        for (Waiting* w : batch) {
            const NewRun& run = *w->run;
            Statement find(writer_, "SELECT id, hidden FROM runs WHERE sha256 = ?");
            find.Bind(1, run.sha256.data(), run.sha256.size());
            // A known hash gives back the stored run, and the new name is dropped. Rows inserted
            // earlier in this transaction are seen too: the same demo twice in one batch gives,
            // say, {7, false, false} and then {7, true, false}.
            if (find.Step()) {
                w->result = {find.Int(0), true, find.Int(1) != 0};
                continue;
            }
            Statement insert(
                writer_,
                "INSERT INTO runs(sha256, name, submitted_ms, demo_bytes) VALUES(?, ?, ?, ?)");
            insert.Bind(1, run.sha256.data(), run.sha256.size())
                .Bind(2, run.name)
                .Bind(3, run.submitted_ms)
                .Bind(4, run.demo_bytes)
                .Step();
            // `id` is the table's row id, and `write_mutex_` keeps other inserts off this
            // connection. The run goes in before its demo because `demos.run_id` refers to it.
            int64_t id = sqlite3_last_insert_rowid(writer_);
            Statement demo(writer_, "INSERT INTO demos(run_id, zstd) VALUES(?, ?)");
            demo.Bind(1, id).Bind(2, run.packed_demo.data(), run.packed_demo.size()).Step();
            w->result = {id, false, false};
        }
        t.Commit();
    } catch (const std::exception& e) {  // every waiter is told, whatever failed
        // The rollback undoes the whole batch, so one failing submission fails them all. Some may
        // already hold a result with an id that no longer exists; `Submit` looks at `error` first.
        for (Waiting* w : batch) w->error = e.what();
    }
}

// Hidden and pending runs are returned too, so the caller has to look at `hidden` and `status`.
std::optional<Run> SqliteStore::Find(int64_t id) {
    Reader r(*this);
    Statement s(r.db(), (std::string("SELECT ") + kRunColumns + " FROM runs WHERE id = ?").c_str());
    s.Bind(1, id);
    if (!s.Step()) return std::nullopt;
    return ReadRun(s);
}

std::optional<std::vector<uint8_t>> SqliteStore::PackedDemo(int64_t id) {
    Reader r(*this);
    Statement s(r.db(), "SELECT zstd FROM demos WHERE run_id = ?");
    s.Bind(1, id);
    if (!s.Step()) return std::nullopt;
    return s.Blob(0);
}

std::vector<Run> SqliteStore::Top(int64_t since_ms, int limit, int64_t offset) {
    Reader r(*this);
    // The ranking reads indexes alone (both hold every column it looks at; the id is SQLite's
    // row id), and only the page's rows are read from the table. The whole table walks the
    // score index; a week or a day sorts only its own runs, which the time index finds.
    const char* ranked =
        since_ms > 0 ? "SELECT id FROM runs INDEXED BY runs_by_time WHERE submitted_ms >= ?1 AND "
                     : "SELECT id FROM runs INDEXED BY runs_by_score WHERE ?1 = ?1 AND ";
    // `?1 = ?1` is there so that both variants have the same three parameters. Equal scores rank
    // by lower id. The outer ORDER BY is needed because IN picks rows without keeping their order.
    // Limit 20 with offset 40 gives places 41 to 60.
    std::string sql = std::string("SELECT ") + kRunColumns + " FROM runs WHERE id IN (" + ranked +
                      "status = 1 AND hidden = 0 ORDER BY score DESC, id LIMIT ?2 OFFSET ?3) "
                      "ORDER BY score DESC, id";
    Statement s(r.db(), sql.c_str());
    s.Bind(1, since_ms).Bind(2, int64_t(limit)).Bind(3, offset);
    std::vector<Run> runs;
    while (s.Step()) runs.push_back(ReadRun(s));
    return runs;
}

std::vector<int64_t> SqliteStore::Pending() {
    Reader r(*this);
    Statement s(r.db(), "SELECT id FROM runs WHERE status = 0 ORDER BY id");
    std::vector<int64_t> ids;
    while (s.Step()) ids.push_back(s.Int(0));
    return ids;
}

// The first verdict stands: `status = 0` in the WHERE makes a second call, or an unknown id,
// change nothing and raise no error. A refused run is stored with score 0, whatever the verdict
// says.
void SqliteStore::Finish(int64_t id, const Verdict& verdict, int64_t verified_ms) {
    std::lock_guard lock(write_mutex_);
    Statement s(writer_,
                "UPDATE runs SET status = ?, score = ?, reason = ?, game_ms = ?, verified_ms = ? "
                "WHERE id = ? AND status = 0");
    s.Bind(1, int64_t(verdict.verified ? RunStatus::Verified : RunStatus::Refused))
        .Bind(2, int64_t(verdict.verified ? verdict.score : 0))
        .Bind(3, verdict.reason)
        .Bind(4, verdict.game_ms)
        .Bind(5, verified_ms)
        .Bind(6, id)
        .Step();
}

bool SqliteStore::Hide(int64_t id) {
    std::lock_guard lock(write_mutex_);
    Statement s(writer_, "UPDATE runs SET hidden = 1 WHERE id = ?");
    s.Bind(1, id).Step();
    // Counts rows matched, so hiding a hidden run again still returns true, and false means there
    // is no such id. The count belongs to the connection, so it is read before the lock is
    // released.
    return sqlite3_changes(writer_) > 0;
}

RunCounts SqliteStore::Count() {
    Reader r(*this);
    Statement s(r.db(), "SELECT status, count(*) FROM runs GROUP BY status");
    RunCounts counts;
    // A status without runs yields no row, and its count keeps the value `RunCounts` starts with.
    // Hidden runs are counted.
    while (s.Step()) {
        switch (RunStatus(s.Int(0))) {
        case RunStatus::Pending: counts.pending = s.Int(1); break;
        case RunStatus::Verified: counts.verified = s.Int(1); break;
        case RunStatus::Refused: counts.refused = s.Int(1); break;
        }
    }
    return counts;
}

void BackupDatabase(const std::string& db_path, const std::string& copy_path) {
    sqlite3* source = Open(db_path, SQLITE_OPEN_READONLY);
    // Null until opened, so the handler below can close it even if that open fails.
    sqlite3* copy = nullptr;
    try {
        copy = Open(copy_path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
        sqlite3_backup* backup = sqlite3_backup_init(copy, "main", source, "main");
        if (!backup) Fail(copy, "backup");
        // One step copies every page inside one read transaction: a consistent copy, however
        // the hall writes meanwhile (WAL lets it go on).
        int rc;
        // Busy and locked pass with time, so the step is tried again every 100 ms, without a
        // limit; another code ends the loop.
        while ((rc = sqlite3_backup_step(backup, -1)) == SQLITE_BUSY || rc == SQLITE_LOCKED)
            sqlite3_sleep(100);
        // Must come before either connection is closed. It also leaves a failed step's error on
        // `copy`, where `Fail` reads it.
        sqlite3_backup_finish(backup);
        if (rc != SQLITE_DONE) Fail(copy, "backup to " + copy_path);
    } catch (...) {
        sqlite3_close(copy);
        sqlite3_close(source);
        throw;
    }
    sqlite3_close(copy);
    sqlite3_close(source);
}

}  // namespace hall
