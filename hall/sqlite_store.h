#pragma once
// The embedded store: one SQLite file in WAL mode, written by one connection at a time and
// read by a few (readers never wait for the writer). A submission is acknowledged after its
// commit is synced, so a crash at any moment keeps it.
#include <sqlite3.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "hall/run_store.h"

namespace hall {

// The schema's version, kept in SQLite's user_version: a later hall migrates from it.
inline constexpr int kSchemaVersion = 1;

class SqliteStore : public RunStore {
public:
    // Opens or creates the database (and its folder); throws StoreError.
    explicit SqliteStore(const std::string& path);
    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    Submission Submit(const NewRun& run) override;
    std::optional<Run> Find(int64_t id) override;
    std::optional<std::vector<uint8_t>> PackedDemo(int64_t id) override;
    std::vector<Run> Top(int64_t since_ms, int limit, int64_t offset) override;
    std::vector<int64_t> Pending() override;
    void Finish(int64_t id, const Verdict& verdict, int64_t verified_ms) override;
    bool Hide(int64_t id) override;
    RunCounts Count() override;

private:
    class Reader;
    // A submission waiting for the commit that stores it.
    struct Waiting {
        const NewRun* run;
        Submission result;
        std::string error;  // the commit failed: nothing of it was stored
        bool done = false;
    };
    void StoreBatch(std::vector<Waiting*>& batch);
    sqlite3* TakeReader();
    void GiveBack(sqlite3* db);

    std::string path_;
    std::mutex write_mutex_;
    sqlite3* writer_ = nullptr;
    // Submissions that arrive while a commit is synced wait together, and the first of them
    // stores them all in the next commit: one sync for many.
    std::mutex batch_mutex_;
    std::condition_variable batch_changed_;
    std::vector<Waiting*> batch_;
    bool committing_ = false;
    std::mutex readers_mutex_;
    std::vector<sqlite3*> idle_readers_;
    std::vector<sqlite3*> all_readers_;
};

// Writes a consistent copy of the database at `db_path` to `copy_path` with SQLite's online
// backup, while a hall may be writing to it; throws StoreError.
void BackupDatabase(const std::string& db_path, const std::string& copy_path);

}  // namespace hall
