// The hall's verdicts on real demos recorded by the harness, and on demos that must be refused.
#include <gtest/gtest.h>

#include "demo_forgery.h"
#include "hall_process.h"

namespace {

// Each test gets its own hall process and database. A submission is answered at once with an id,
// and the verdict comes later from the hall's workers, so a test has to pass through
// WaitForVerdict before it looks at a score or a table.
class Verification : public HallTest {
protected:
    void SetUp() override { hall_.Start(Db(), {"--rate", "0", "--workers", "2"}); }

    // Submits a demo that the hall has not seen and returns its run id. The checks are EXPECT
    // because gtest's ASSERT needs a function that returns void. A reply without a numeric id
    // throws at the conversion to int64_t, so the test ends here instead of waiting for a run that
    // does not exist.
    int64_t Accepted(const std::vector<uint8_t>& demo, const std::string& name) {
        Reply r = Submit(hall_, demo, name);
        EXPECT_EQ(r.status, 202) << r.body;
        EXPECT_EQ(r.Json()["status"], "pending");
        int64_t id = r.Json()["id"];
        EXPECT_EQ(r.headers["location"], "/api/runs/" + std::to_string(id));
        return id;
    }
};

TEST_F(Verification, ScoresAreTheHarnessesAndRankedBestFirst) {
    std::vector<int64_t> ids;
    // The games are all submitted before the first wait, so the two workers may finish them in
    // another order than they came. ids[i] is what ties run i back to game i and its score.
    for (int i = 0; i < kGames; ++i)
        ids.push_back(Accepted(GameDemo(i), "player " + std::to_string(i)));
    for (int i = 0; i < kGames; ++i) {
        nlohmann::json run = WaitForVerdict(hall_, ids[i]);
        EXPECT_EQ(run["status"], "verified") << run.dump();
        EXPECT_EQ(run["score"], HarnessScore(i)) << "game " << i;
        EXPECT_EQ(run["name"], "player " + std::to_string(i));
        EXPECT_GT(run["game_ms"].get<int64_t>(), 90000);  // a whole game
        EXPECT_TRUE(run["reason"].is_null());
    }
    for (const char* period : {"all", "week", "day"}) {
        nlohmann::json top = Get(hall_.Url(std::string("/api/top?period=") + period)).Json();
        // Runs sent moments ago belong to the day, the week and all time alike, so the three
        // tables must each hold the whole set.
        ASSERT_EQ(top["runs"].size(), size_t(kGames)) << period;
        for (size_t k = 0; k < top["runs"].size(); ++k) {
            const nlohmann::json& row = top["runs"][k];
            // Places count from 1 while k counts from 0: the row at index 0 has place 1.
            EXPECT_EQ(row["place"], k + 1);
            if (k == 0) continue;
            const nlohmann::json& above = top["runs"][k - 1];
            // Best first; among equal scores, the earlier submission first.
            EXPECT_TRUE(above["score"] > row["score"] ||
                        (above["score"] == row["score"] && above["id"] < row["id"]))
                << top.dump();
        }
    }
}

TEST_F(Verification, RefusedDemosSayWhy) {
    const std::vector<uint8_t> game = GameDemo(0);
    std::vector<uint8_t> changed = game;
    // XOR with a value other than zero always alters the byte, whatever it held, and the demo
    // keeps its length.
    changed[changed.size() / 2] ^= 0x55;
    // Keeps the first third: of 900 bytes, bytes 0 to 299 remain.
    const std::vector<uint8_t> cut(game.begin(), game.begin() + ptrdiff_t(game.size() / 3));
    struct Case {
        const char* what;
        std::vector<uint8_t> demo;
        const char* reason;  // the verdict's reason holds this
    };
    // The reasons are fragments, looked up with find, so the text around them may vary. The
    // version case holds the whole sentence that FromReport builds, with KVIM_VERSION joined in as
    // a string literal.
    const Case cases[] = {
        {"a frozen clock", FreezeClock(game, 92000), "implausible clock"},
        {"bytes changed", changed, "damaged"},
        {"other data files", OtherDataDemo(), "other data: kvim.bmp differs"},
        {"cut before the result", cut, "no finished game"},
        {"another version", WithProgram(game, "1.0.0"),
         "recorded by 1.0.0; this hall checks " KVIM_VERSION},
    };
    std::vector<int64_t> ids;
    // The case's description also serves as the player's name.
    for (const Case& c : cases) ids.push_back(Accepted(c.demo, c.what));
    for (size_t k = 0; k < std::size(cases); ++k) {
        nlohmann::json run = WaitForVerdict(hall_, ids[k]);
        EXPECT_EQ(run["status"], "refused") << cases[k].what << ": " << run.dump();
        EXPECT_TRUE(run["score"].is_null());
        EXPECT_NE(run["reason"].get<std::string>().find(cases[k].reason), std::string::npos)
            << cases[k].what << ": " << run["reason"];
    }
    // The forger's tools keep a demo that they do not change: written again whole, the game
    // is verified with its score.
    nlohmann::json control =
        WaitForVerdict(hall_, Accepted(FreezeClock(game, INT64_MAX / 1000000), "control"));
    EXPECT_EQ(control["status"], "verified") << control.dump();
    EXPECT_EQ(control["score"], HarnessScore(0));
    // The refused runs stay out of the table, so the control is its single row.
    EXPECT_EQ(Get(hall_.Url("/api/top")).Json()["runs"].size(), 1u);
}

TEST_F(Verification, TheSameDemoTwiceIsOneRun) {
    const std::vector<uint8_t> demo = GameDemo(1);
    int64_t id = Accepted(demo, "first");
    // The first pass repeats demo and name, the second changes the name. Both must answer 200 with
    // the known id, where a new demo gets 202.
    for (const char* name : {"first", "second"}) {
        Reply again = Submit(hall_, demo, name);
        EXPECT_EQ(again.status, 200) << again.body;
        EXPECT_EQ(again.Json()["id"], id);
        EXPECT_EQ(again.Json()["name"], "first");  // whoever sent it first holds it
        EXPECT_EQ(again.headers["location"], "/api/runs/" + std::to_string(id));
    }
    // The repeats above may arrive before or after the verdict, and the reply must be the same.
    // The table below lists the run only once it is verified.
    WaitForVerdict(hall_, id);
    nlohmann::json top = Get(hall_.Url("/api/top")).Json();
    ASSERT_EQ(top["runs"].size(), 1u);
    Reply download = Get(hall_.Url("/api/runs/" + std::to_string(id) + "/demo"));
    EXPECT_EQ(download.status, 200);
    // The store keeps demos packed, so this comparison also proves that packing and unpacking give
    // back the same bytes.
    EXPECT_EQ(std::vector<uint8_t>(download.body.begin(), download.body.end()), demo);
    EXPECT_EQ(download.headers["content-type"], "application/octet-stream");
    EXPECT_NE(download.headers["content-disposition"].find("attachment; filename="),
              std::string::npos);
}

TEST_F(Verification, AHiddenRunLeavesTablesAndPagesButKeepsItsDemo) {
    int64_t kept = Accepted(GameDemo(2), "kept");
    int64_t hidden = Accepted(GameDemo(3), "hidden");
    WaitForVerdict(hall_, kept);
    WaitForVerdict(hall_, hidden);
    const std::string id = std::to_string(hidden);
    // Hidden by another process while the hall serves.
    ASSERT_EQ(std::system((std::string(KVIM_HALL_PROGRAM) + " --db " + Db().string() + " --hide " +
                           id + " >/dev/null")
                              .c_str()),
              0);
    nlohmann::json top = Get(hall_.Url("/api/top")).Json();
    ASSERT_EQ(top["runs"].size(), 1u);
    EXPECT_EQ(top["runs"][0]["id"], kept);
    // Holds whichever of the two games scored higher: places are counted without the hidden run.
    EXPECT_EQ(top["runs"][0]["place"], 1);
    for (const std::string& path : {"/api/runs/" + id, "/api/runs/" + id + "/demo", "/runs/" + id})
        EXPECT_EQ(Get(hall_.Url(path)).status, 404) << path;
    // The closing quote ends the id in the link. Without it, a search for run 2 would also find a
    // link to run 21.
    EXPECT_EQ(Get(hall_.Url("/")).body.find("/runs/" + id + "\""), std::string::npos);
    // A known demo normally answers 200 with its run. For a hidden one the answer is 409, so
    // sending it again does not bring it back.
    EXPECT_EQ(Submit(hall_, GameDemo(3), "again").status, 409);

    // An online copy, taken while the hall serves, still holds the hidden run and its demo.
    const std::filesystem::path copy = scratch_ / "copy.db";
    ASSERT_EQ(std::system((std::string(KVIM_HALL_PROGRAM) + " --db " + Db().string() +
                           " --backup " + copy.string() + " >/dev/null")
                              .c_str()),
              0);
    hall_.Stop();
    hall_.Start(copy, {"--rate", "0"});
    EXPECT_EQ(Get(hall_.Url("/api/top")).Json()["runs"].size(), 1u);
    Reply again = Submit(hall_, GameDemo(3), "again");
    EXPECT_EQ(again.status, 409) << again.body;
    Reply still = Submit(hall_, GameDemo(2), "again");
    EXPECT_EQ(still.status, 200);
    // Read without waiting for a verdict: the score came along in the copy and was not worked out
    // again.
    EXPECT_EQ(still.Json()["score"], HarnessScore(2));
}

TEST_F(Verification, AStoppedHallVerifiesItsWaitingRunsAfterTheNextStart) {
    std::vector<int64_t> ids;
    // Two workers serve four runs, so at most two are being played when the stop comes. The others
    // are finished or still waiting.
    for (int i = 0; i < 4; ++i) ids.push_back(Accepted(GameDemo(i), "waiting"));
    EXPECT_EQ(hall_.Stop(), 0);  // SIGTERM: a clean stop
    hall_.Start(Db(), {"--rate", "0"});
    // It does not matter how far each run got before the stop. A finished one keeps its verdict,
    // and a pending one is queued again when the new hall builds its VerifyQueue.
    for (int i = 0; i < 4; ++i) {
        nlohmann::json run = WaitForVerdict(hall_, ids[i]);
        EXPECT_EQ(run["status"], "verified");
        EXPECT_EQ(run["score"], HarnessScore(i));
    }
}

}  // namespace
