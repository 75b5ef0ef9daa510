// Many demos at once: every one verified and ranked, and none acknowledged lost to a kill -9.
#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <mutex>
#include <thread>

#include "hall_process.h"

namespace {

constexpr int kClients = 8;
constexpr int kCutsPerGame = 25;  // 8 games x 25 cuts: 200 distinct demos

TEST_F(HallTest, TwoHundredDemosFromEightClientsAreVerifiedAndRanked) {
    hall_.Start(Db(), {"--rate", "0", "--workers", "2"});
    std::mutex mutex;
    std::map<int64_t, int> game_of;  // run id -> game
    std::vector<std::thread> clients;
    for (int c = 0; c < kClients; ++c)
        clients.emplace_back([&, c] {
            // Client c sends game c, cut 25 ways.
            for (int k = 0; k < kCutsPerGame; ++k) {
                Reply r = Submit(hall_, CutGame(c, k), "client " + std::to_string(c));
                std::lock_guard lock(mutex);
                EXPECT_EQ(r.status, 202) << r.body;
                if (r.status == 202) game_of[r.Json()["id"]] = c;
            }
        });
    for (std::thread& t : clients) t.join();
    ASSERT_EQ(game_of.size(), size_t(kClients * kCutsPerGame));
    for (const auto& [id, game] : game_of) {
        nlohmann::json run = WaitForVerdict(hall_, id);
        EXPECT_EQ(run["status"], "verified") << run.dump();
        EXPECT_EQ(run["score"], HarnessScore(game)) << "run " << id;
    }
    // Two pages of the table: every run, best first, the earlier first among equals.
    std::vector<nlohmann::json> rows;
    for (int offset : {0, 100}) {
        nlohmann::json page =
            Get(hall_.Url("/api/top?limit=100&offset=" + std::to_string(offset))).Json();
        for (const nlohmann::json& row : page["runs"]) rows.push_back(row);
    }
    ASSERT_EQ(rows.size(), game_of.size());
    for (size_t k = 0; k < rows.size(); ++k) {
        EXPECT_EQ(rows[k]["place"], k + 1);
        EXPECT_EQ(rows[k]["score"], HarnessScore(game_of[rows[k]["id"]]));
        if (k == 0) continue;
        EXPECT_TRUE(rows[k - 1]["score"] > rows[k]["score"] ||
                    (rows[k - 1]["score"] == rows[k]["score"] && rows[k - 1]["id"] < rows[k]["id"]))
            << k;
    }
    const std::string metrics = Get(hall_.Url("/metrics")).body;
    EXPECT_NE(metrics.find("kvim3_hall_submissions_total{outcome=\"accepted\"} 200"),
              std::string::npos);
    EXPECT_NE(metrics.find("kvim3_hall_runs_stored{status=\"verified\"} 200"), std::string::npos);
    EXPECT_NE(metrics.find("kvim3_hall_verification_seconds_count 200"), std::string::npos);
}

TEST_F(HallTest, AKillInTheMiddleOfABurstLosesNoAcknowledgedRun) {
    hall_.Start(Db(), {"--rate", "0", "--workers", "1"});
    std::mutex mutex;
    std::map<int64_t, int> acknowledged;  // run id -> game
    std::atomic<int> answers{0};
    std::vector<std::thread> clients;
    for (int c = 0; c < 4; ++c)
        clients.emplace_back([&, c] {
            for (int k = 0; k < 10; ++k) {
                Reply r = Submit(hall_, CutGame(c, k), "burst");
                if (r.status == 0) return;  // the hall is gone
                std::lock_guard lock(mutex);
                if (r.status == 202 || r.status == 200) acknowledged[r.Json()["id"]] = c;
                answers++;
            }
        });
    // The kill comes while clients are sending and the worker is playing.
    while (answers < 12) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    hall_.Kill();
    for (std::thread& t : clients) t.join();
    ASSERT_GE(acknowledged.size(), 12u);

    hall_.Start(Db(), {"--rate", "0", "--workers", "2"});
    for (const auto& [id, game] : acknowledged) {
        nlohmann::json run = WaitForVerdict(hall_, id);
        EXPECT_EQ(run["status"], "verified") << run.dump();
        EXPECT_EQ(run["score"], HarnessScore(game));
    }
    // Nothing half stored: every run the database holds has its demo and gets its verdict.
    nlohmann::json top = Get(hall_.Url("/api/top?limit=100")).Json();
    EXPECT_GE(top["runs"].size(), acknowledged.size());
    for (const nlohmann::json& row : top["runs"])
        EXPECT_EQ(Get(hall_.Url("/api/runs/" + std::to_string(row["id"].get<int64_t>()) + "/demo"))
                      .status,
                  200);
}

}  // namespace
