// kvim3-hall-bench: the figures of the hall of fame that need its code (run.sh runs it).
//   kvim3-hall-bench verify DEMO N   plays DEMO N times as the hall does, one after another on
//                                    one core, each in a new confined child, and prints the
//                                    90-second games verified per second of that core
//   kvim3-hall-bench fill DB N       adds N verified runs to the database DB (made by the hall)
#include <sqlite3.h>
#include <sys/resource.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>

#include "hall/sqlite_store.h"
#include "hall/verifier.h"

namespace {

double CpuSeconds(int who) {
    rusage u{};
    getrusage(who, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

int Verify(const char* demo_path, int runs) {
    std::ifstream in(demo_path, std::ios::binary);
    std::vector<uint8_t> demo(std::istreambuf_iterator<char>(in), {});
    hall::Verifier verifier(KVIM_HALL_VERIFIER, KVIM_DATA_DIR, KVIM_VERSION);
    std::atomic<bool> stop{false};
    double game_seconds = 0;
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < runs; ++i) {
        std::optional<hall::Verdict> v = verifier.Verify(demo, stop);
        if (!v || !v->verified) {
            std::fprintf(stderr, "not verified: %s\n", v ? v->reason.c_str() : "no verdict");
            return 1;
        }
        game_seconds += double(v->game_ms) / 1000;
    }
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    double cpu = CpuSeconds(RUSAGE_SELF) + CpuSeconds(RUSAGE_CHILDREN);
    // Everything the hall spends per game: the child's start, its playback, the hall's wait.
    double games = game_seconds / 90;
    std::printf("%d runs of %.1f s of play: %.2f s wall, %.2f s of processor time\n", runs,
                game_seconds / runs, wall, cpu);
    std::printf("FIGURE hall_verify_games_per_core_second %.2f\n", games / cpu);
    std::printf("FIGURE hall_verify_times_real_time %.0f\n", game_seconds / cpu);
    std::printf("FIGURE hall_verify_ms_per_run %.1f\n", 1000 * wall / runs);
    return 0;
}

// Rows as the hall writes them, in one transaction: a run's demo is a few bytes here, since
// the tables never read demos.
int Fill(const char* db_path, int64_t runs) {
    { hall::SqliteStore schema(db_path); }
    sqlite3* db = nullptr;
    if (sqlite3_open(db_path, &db) != SQLITE_OK) return 1;
    sqlite3_exec(db, "PRAGMA synchronous=OFF; BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* run = nullptr;
    sqlite3_stmt* demo = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO runs(sha256, name, submitted_ms, demo_bytes, status, score, "
                       "game_ms, verified_ms) VALUES(?, ?, ?, 100, 1, ?, 95000, ?)",
                       -1, &run, nullptr);
    sqlite3_prepare_v2(db, "INSERT INTO demos(run_id, zstd) VALUES(?, x'00')", -1, &demo, nullptr);
    std::mt19937_64 random(1);
    const int64_t now = std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::system_clock::now().time_since_epoch())
                            .count();
    const int64_t year_ms = int64_t(365) * 24 * 3600 * 1000;
    for (int64_t i = 0; i < runs; ++i) {
        uint64_t sha[4] = {random(), random(), random(), random()};
        std::string name = "player " + std::to_string(random() % 100000);
        // A year of runs, scores as a game's: up to a few hundred.
        int64_t submitted = now - int64_t(random() % uint64_t(year_ms));
        sqlite3_bind_blob(run, 1, sha, sizeof sha, SQLITE_TRANSIENT);
        sqlite3_bind_text(run, 2, name.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int64(run, 3, submitted);
        sqlite3_bind_int64(run, 4, int64_t(random() % 400));
        sqlite3_bind_int64(run, 5, submitted + 1000);
        sqlite3_step(run);
        sqlite3_reset(run);
        sqlite3_bind_int64(demo, 1, sqlite3_last_insert_rowid(db));
        sqlite3_step(demo);
        sqlite3_reset(demo);
    }
    sqlite3_finalize(run);
    sqlite3_finalize(demo);
    int rc = sqlite3_exec(db, "COMMIT; ANALYZE", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return rc == SQLITE_OK ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::string(argv[1]) == "verify") return Verify(argv[2], std::atoi(argv[3]));
    if (argc == 4 && std::string(argv[1]) == "fill") return Fill(argv[2], std::atoll(argv[3]));
    std::fprintf(stderr, "usage: kvim3-hall-bench verify DEMO N | fill DB N\n");
    return 2;
}
