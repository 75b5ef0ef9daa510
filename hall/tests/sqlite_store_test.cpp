// The embedded store on its own: what it keeps, in which order it ranks, how its schema is
// versioned, and that a failed write leaves nothing half stored.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>

#include <csignal>
#include <random>

#include "hall/sqlite_store.h"
#include "hall_process.h"

namespace {

// Each test gets a new fixture and so its own scratch folder and database; ids therefore start at
// 1 every time.
class Store : public testing::Test {
protected:
    void TearDown() override { std::filesystem::remove_all(scratch_); }

    // The tag seeds the generator, so the same tag and size give the same bytes and the same hash:
    // to the store, the same demo. Name and time play no part in the hash.
    hall::NewRun Run(const std::string& name, uint8_t tag, int64_t submitted_ms,
                     size_t demo_bytes = 64) {
        hall::NewRun r;
        r.name = name;
        std::vector<uint8_t> demo(demo_bytes);
        std::mt19937 random(tag);
        // Random bytes hardly compress, which the full disk test relies on to make a large packed
        // demo.
        for (uint8_t& b : demo) b = uint8_t(random());
        r.sha256 = hall::DemoSha256(demo);
        r.packed_demo = hall::PackDemo(demo);
        r.demo_bytes = int64_t(demo.size());
        r.submitted_ms = submitted_ms;
        return r;
    }
    // Everything but the score is fixed, so verdicts made here differ in rank only by score and
    // submission.
    static hall::Verdict Score(int32_t score) { return {true, score, 90000, ""}; }

    std::filesystem::path scratch_ = ScratchFolder();
    // The fixture does not create the inner folder, so opening the store has to.
    std::string db_ = (scratch_ / "folder" / "hall.db").string();
};

TEST_F(Store, KeepsRunsAndRanksBestFirstThenEarliest) {
    hall::SqliteStore store(db_);
    const int32_t scores[] = {50, 70, 50, 10, 70};
    std::vector<int64_t> ids;
    for (int i = 0; i < 5; ++i) ids.push_back(store.Submit(Run("p", uint8_t(i), 1000 + i)).id);
    EXPECT_EQ(store.Pending(), ids);
    for (int i = 0; i < 5; ++i) store.Finish(ids[i], Score(scores[i]), 5000);
    // Were this second verdict taken, 999 would put the first run at the top of the table.
    store.Finish(ids[0], Score(999), 6000);  // a verdict stays as first given
    std::vector<hall::Run> top = store.Top(0, 10, 0);
    std::vector<int64_t> order;
    for (const hall::Run& r : top) order.push_back(r.id);
    // The two 70s come first, then the two 50s, then the 10; within each pair the earlier
    // submission leads.
    EXPECT_EQ(order, (std::vector<int64_t>{ids[1], ids[4], ids[0], ids[2], ids[3]}));
    // Skipping one row passes the first 70, so the page begins with the second.
    EXPECT_EQ(store.Top(0, 2, 1).front().id, ids[4]);
    // The runs were submitted at 1000 to 1004, so only the last two count.
    EXPECT_EQ(store.Top(1003, 10, 0).size(), 2u);  // submitted at or after 1003
    EXPECT_TRUE(store.Pending().empty());
    hall::RunCounts counts = store.Count();
    EXPECT_EQ(counts.verified, 5);
    EXPECT_EQ(counts.pending, 0);
    store.Finish(store.Submit(Run("q", 9, 2000)).id, {false, 0, 0, "no finished game"}, 7000);
    EXPECT_EQ(store.Count().refused, 1);
    EXPECT_EQ(store.Top(0, 10, 0).size(), 5u);  // refused runs are in no table
}

TEST_F(Store, OneRunPerDemoAndTheDemoAsSent) {
    hall::SqliteStore store(db_);
    hall::NewRun first = Run("first", 1, 1000, 5000);
    hall::Submission a = store.Submit(first);
    // Same tag and size, so the same demo under another name and a later time: the store returns
    // the first run and leaves its name alone.
    hall::Submission b = store.Submit(Run("second", 1, 2000, 5000));
    EXPECT_FALSE(a.existed);
    EXPECT_TRUE(b.existed);
    EXPECT_EQ(a.id, b.id);
    EXPECT_EQ(store.Find(a.id)->name, "first");
    std::optional<std::vector<uint8_t>> packed = store.PackedDemo(a.id);
    ASSERT_TRUE(packed);
    EXPECT_EQ(*packed, first.packed_demo);
    EXPECT_EQ(hall::UnpackDemo(*packed)->size(), 5000u);
    EXPECT_FALSE(store.Find(a.id + 1));
    EXPECT_TRUE(store.Hide(a.id));
    EXPECT_FALSE(store.Hide(a.id + 1));
    // Sending a hidden demo again finds the hidden run, so a new name does not bring it back.
    EXPECT_TRUE(store.Submit(Run("third", 1, 3000, 5000)).hidden);
}

TEST_F(Store, TheSchemaSaysItsVersion) {
    { hall::SqliteStore store(db_); }
    // SQLite opens the file directly here, to check what is on disk and not what the store says of
    // itself.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(db_.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &s, nullptr);
    ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(s, 0), hall::kSchemaVersion);
    // sqlite3_close refuses while a statement is still open, so each one is finalized first.
    sqlite3_finalize(s);
    // WAL mode is recorded in the database file, so this separate connection sees what the store
    // chose.
    sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &s, nullptr);
    ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)), "wal");
    sqlite3_finalize(s);
    // A database of a later hall is refused, not written over.
    sqlite3_exec(db, "PRAGMA user_version = 99", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    try {
        hall::SqliteStore later(db_);
        ADD_FAILURE() << "a later schema was opened";
    } catch (const hall::StoreError& e) {
        EXPECT_NE(std::string(e.what()).find("later hall (schema 99"), std::string::npos)
            << e.what();
    }
}

TEST_F(Store, AFullDiskLeavesNothingHalfStored) {
    hall::SqliteStore store(db_);
    int64_t kept = store.Submit(Run("kept", 1, 1000)).id;
    // The files may not grow past what they hold now and a little: a disk that fills up.
    std::signal(SIGXFSZ, SIG_IGN);
    // With SIGXFSZ ignored, a write past the limit fails with an error SQLite can report, where
    // the signal would end the test program. The limit holds for each file: 64 KB cannot take a
    // demo of 200 KB.
    rlimit small{64 * 1024, RLIM_INFINITY};
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    bool failed = false;
    int stored = 0;
    // Stops at the first failure, expected with the very first demo; the upper bound only keeps
    // the loop finite.
    for (uint8_t tag = 2; tag < 200 && !failed; ++tag) {
        try {
            store.Submit(Run("big", tag, 2000, 200 * 1024));  // hardly packs: near 200 KB
            ++stored;
        } catch (const hall::StoreError&) {
            failed = true;
        }
    }
    // Restored before any check, so the writes below have room again.
    setrlimit(RLIMIT_FSIZE, &old);
    EXPECT_TRUE(failed);
    EXPECT_EQ(stored, 0);
    // The store goes on, with every run whole: the one before, and those after.
    EXPECT_EQ(store.Pending(), std::vector<int64_t>{kept});
    // The same store object is used without reopening, so the failed write must not have left a
    // transaction open.
    int64_t after = store.Submit(Run("after", 250, 3000)).id;
    EXPECT_TRUE(store.PackedDemo(after));
    EXPECT_EQ(store.Pending(), (std::vector<int64_t>{kept, after}));
}

TEST_F(Store, AnOnlineBackupIsAWholeCopy) {
    hall::SqliteStore store(db_);
    for (uint8_t i = 0; i < 20; ++i) store.Submit(Run("p", i, 1000 + i));
    const std::string copy = (scratch_ / "copy.db").string();
    // The source store is still open while the copy is made.
    hall::BackupDatabase(db_, copy);
    store.Submit(Run("later", 99, 5000));  // the copy was taken before
    hall::SqliteStore copied(copy);
    EXPECT_EQ(copied.Pending().size(), 20u);
    // The twentieth run is the last one before the copy; its demo has to be there as well as its
    // row.
    EXPECT_TRUE(copied.PackedDemo(20));
}

}  // namespace
