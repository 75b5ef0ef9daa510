#pragma once
// The real kvim3-hall, started for a test on a free loopback port, and the HTTP calls the
// tests make to it (libcurl).
#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

struct Reply {
    long status = 0;  // 0: no answer (the connection failed)
    std::string body;
    std::map<std::string, std::string> headers;  // names in lower case
    nlohmann::json Json() const { return nlohmann::json::parse(body); }
};

Reply Get(const std::string& url);
Reply Post(const std::string& url, const std::vector<uint8_t>& body,
           const std::vector<std::string>& headers = {});
// Any method, the target sent as written (no "..' folded away).
Reply Call(const std::string& method, const std::string& url);
std::string Escape(const std::string& text);  // for a query value

class HallProcess {
public:
    ~HallProcess();
    // Starts kvim3-hall with the database `db`, the test data and `args`; waits for its
    // address.
    void Start(const std::filesystem::path& db, const std::vector<std::string>& args = {});
    int Stop();   // SIGTERM; its exit status
    void Kill();  // SIGKILL
    std::string Url(const std::string& path) const;
    pid_t pid() const { return pid_; }
    uint16_t port() const { return port_; }

private:
    pid_t pid_ = -1;
    uint16_t port_ = 0;
};

// Posts the demo as `name`; the reply.
Reply Submit(const HallProcess& hall, const std::vector<uint8_t>& demo, const std::string& name);
// Waits for the run to leave "pending" (at most `guard`, a guard against a hang); its JSON.
nlohmann::json WaitForVerdict(const HallProcess& hall, int64_t id,
                              std::chrono::seconds guard = std::chrono::seconds(300));

std::vector<uint8_t> ReadFile(const std::filesystem::path& file);
// A fresh folder for one test.
std::filesystem::path ScratchFolder();

// The demos recorded for the tests (record_demos.sh): game I, the harness's score of it, and
// the game recorded against other data.
std::vector<uint8_t> GameDemo(int i);
int32_t HarnessScore(int i);
inline constexpr int kGames = 8;
std::vector<uint8_t> OtherDataDemo();
// Game i cut `k` * 100 bytes before its end: a distinct demo of the same finished game.
std::vector<uint8_t> CutGame(int i, int k);

// A test with a fresh folder (and database in it) and a hall to start there.
class HallTest : public testing::Test {
protected:
    void TearDown() override {
        if (hall_.pid() > 0) hall_.Kill();
        std::filesystem::remove_all(scratch_);
    }
    std::filesystem::path Db() const { return scratch_ / "hall.db"; }

    std::filesystem::path scratch_ = ScratchFolder();
    HallProcess hall_;
};
