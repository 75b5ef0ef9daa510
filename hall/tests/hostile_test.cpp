// Hostile clients: bad names, numbers, paths and methods, bodies past the limit, slow and idle
// connections. The hall refuses each with one line, echoes none of it, and goes on serving.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <thread>

#include "hall/hall_limits.h"
#include "hall_process.h"

namespace {

// A raw loopback connection, closed when it goes.
class Socket {
public:
    // The constructor does not throw when the connection fails: it records the result, and each
    // test asserts connected() itself. Close-on-exec keeps the descriptor out of any program
    // started later, which would otherwise hold the connection open.
    explicit Socket(uint16_t port) : fd_(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(port);
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        connected_ = connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    }
    ~Socket() { close(fd_); }
    bool connected() const { return connected_; }
    // False on an error or a short write. Without MSG_NOSIGNAL, writing to a connection the hall
    // has already dropped would raise SIGPIPE and end the whole test program.
    bool Send(const std::string& bytes) {
        return send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL) == ssize_t(bytes.size());
    }
    // True once the hall has closed the connection (or reset it).
    bool ClosedByHall() {
        // A timeout of zero only looks and does not wait. A hangup or an error is reported by poll
        // even though only POLLIN is asked for.
        pollfd p{fd_, POLLIN, 0};
        if (poll(&p, 1, 0) <= 0) return false;
        char buffer[4096];
        // Zero is an orderly close and -1 a reset. If the hall sends a reply before closing, the
        // first call reads those bytes and answers false; a later call sees the close.
        return recv(fd_, buffer, sizeof buffer, MSG_DONTWAIT) <= 0;
    }

private:
    int fd_;
    bool connected_ = false;
};

class Hostile : public HallTest {
protected:
    // With rate 0 the many posts from one address get their own status, not 429. One worker is the
    // tightest case: if a hostile client could occupy it, no verdict would come.
    void SetUp() override { hall_.Start(Db(), {"--rate", "0", "--workers", "1"}); }
};

TEST_F(Hostile, BadRequestsAreRefusedWithOneLineAndNothingEchoed) {
    // A real demo goes with every POST below, so the refusal comes from the name or the method and
    // not from the body.
    const std::vector<uint8_t> demo = GameDemo(0);
    struct Case {
        const char* method;
        std::string target;
        long status;
    };
    // Far more digits than 64 bits can hold, so a parser that wrapped or clamped the value would
    // show up as a wrong status. The echo check below looks for a piece of it.
    const std::string big = "99999999999999999999999999999999999999";
    // A bad parameter is 400, a path that names nothing is 404, and a known path with the wrong
    // method is 405. Some cases sit one step past a bound: 25 characters where 24 are accepted,
    // and limit=101 where 100 is.
    const Case cases[] = {
        // Names
        {"POST", "/api/runs?name=", 400},
        {"POST", "/api/runs", 400},
        {"POST", "/api/runs?name=%20%20%20", 400},
        {"POST", "/api/runs?name=" + std::string(25, 'x'), 400},
        {"POST", "/api/runs?name=a%00b", 400},
        {"POST", "/api/runs?name=a%01b", 400},
        {"POST", "/api/runs?name=tab%09", 400},
        {"POST", "/api/runs?name=%E2%80%AEevil", 400},  // right-to-left override
        {"POST", "/api/runs?name=%E2%81%A6isolate", 400},
        {"POST", "/api/runs?name=%FF%FE", 400},  // not UTF-8
        {"POST", "/api/runs?name=%C0%BC", 400},  // an overlong '<'
        {"POST", "/api/runs?name=" + std::string(300, 'y'), 400},
        // Numbers of any size
        {"GET", "/api/top?limit=0", 400},
        {"GET", "/api/top?limit=101", 400},
        {"GET", "/api/top?limit=-1", 400},
        {"GET", "/api/top?limit=1e2", 400},
        {"GET", "/api/top?limit=" + big, 400},
        {"GET", "/api/top?offset=10001", 400},
        {"GET", "/api/top?offset=" + big, 400},
        {"GET", "/api/top?period=year", 400},
        {"GET", "/api/top?period=<script>", 400},
        {"GET", "/api/runs/0", 404},
        {"GET", "/api/runs/-1", 404},
        {"GET", "/api/runs/" + big, 404},
        {"GET", "/api/runs/1x", 404},
        {"GET", "/runs/" + big, 404},
        {"GET", "/api/runs/" + big + "/demo", 404},
        // Paths
        {"GET", "/../../etc/passwd", 404},
        {"GET", "/api/../../../etc/passwd", 404},
        {"GET", "/%2e%2e/%2e%2e/etc/passwd", 404},
        {"GET", "/play/../../etc/passwd", 404},
        {"GET", "/runs/1/../../etc/passwd", 404},
        {"GET", "/<script>alert(1)</script>", 404},
        // Methods
        {"PUT", "/api/runs?name=x", 405},
        {"DELETE", "/api/top", 405},
        {"PATCH", "/", 405},
        {"POST", "/healthz", 405},
        {"GET", "/api/runs?name=x", 405},
        {"OPTIONS", "/metrics", 405},
    };
    for (const Case& c : cases) {
        // The method is a C string, so one side becomes std::string to compare the text and not
        // the pointers.
        Reply r = c.method == std::string("POST") ? Post(hall_.Url(c.target), demo)
                                                  : Call(c.method, hall_.Url(c.target));
        EXPECT_EQ(r.status, c.status) << c.method << " " << c.target << ": " << r.body;
        // With exceptions off, a body that is not JSON gives a discarded value, which is no
        // object. The assertion then stops the test with the body printed, before the conversion
        // to a string could throw.
        nlohmann::json j = nlohmann::json::parse(r.body, nullptr, false);
        ASSERT_TRUE(j.is_object() && j["error"].is_string()) << c.target << ": " << r.body;
        const std::string line = j["error"];
        EXPECT_EQ(line.find('\n'), std::string::npos);
        // Each piece occurs in some target above, the x's in the 25-character name and the nines
        // in the huge number. All are looked for in every answer.
        for (const char* echoed : {"script", "passwd", "evil", "xxxxxxxxxx", "99999"})
            EXPECT_EQ(line.find(echoed), std::string::npos) << c.target << ": " << line;
        // HTTP asks a 405 to name the methods the target does take, in its Allow header.
        if (c.status == 405) {
            EXPECT_FALSE(r.headers["allow"].empty()) << c.target;
        }
    }
    // None of them was stored, and the hall still serves.
    EXPECT_EQ(Get(hall_.Url("/api/runs/1")).status, 404);
    EXPECT_EQ(Get(hall_.Url("/healthz")).status, 200);
}

TEST_F(Hostile, NamesAreStoredAsGivenAndShownAsText) {
    // "<img src=x onerror=alert(1)>" is 28 characters, past the limit: refused as any long
    // name; this one is 24.
    EXPECT_EQ(Submit(hall_, GameDemo(4), "<img src=x onerror=alert(1)>").status, 400);
    const std::string name = "<img src=x onerror=f(1)>";
    // With its padding the name is 27 characters, three past the limit. It is accepted and comes
    // back as the bare 24, so the spaces are trimmed before the length is judged.
    Reply r = Submit(hall_, GameDemo(4), "  " + name + " ");
    ASSERT_EQ(r.status, 202) << r.body;
    int64_t id = r.Json()["id"];
    EXPECT_EQ(WaitForVerdict(hall_, id)["name"], name);
    // The name appears on both the front page and the run's own page, so both have to escape it.
    for (const std::string& page : {std::string("/"), "/runs/" + std::to_string(id)}) {
        Reply html = Get(hall_.Url(page));
        EXPECT_EQ(html.status, 200);
        EXPECT_NE(html.body.find("&lt;img src=x onerror=f(1)&gt;"), std::string::npos) << page;
        EXPECT_EQ(html.body.find("<img"), std::string::npos) << page;
        EXPECT_EQ(html.body.find("<script"), std::string::npos) << page;
        // The policy stands behind the escaping: under default-src 'none' a browser loads only
        // what another directive of the policy permits.
        EXPECT_NE(html.headers["content-security-policy"].find("default-src 'none'"),
                  std::string::npos);
    }
    // Printable characters of any script are names too.
    for (const std::string& good : {std::string("Åsa Ødegård"), std::string("玩家 一"),
                                    std::string("x"), std::string(24, 'z')}) {
        Reply ok = Submit(hall_, GameDemo(4), good);
        EXPECT_EQ(ok.status, 200) << good << ": " << ok.body;  // the same demo: its run
    }
}

TEST_F(Hostile, BodiesPastTheLimitAreRefusedBeforeAnythingIsStored) {
    // One byte over is the smallest body that has to be refused.
    std::vector<uint8_t> huge(hall::kLargestBody + 1, 'k');
    Reply declared = Post(hall_.Url("/api/runs?name=big"), huge);
    EXPECT_EQ(declared.status, 413);
    // A chunked body announces no total length, so the hall can find it too large only by counting
    // as it arrives.
    Reply chunked = Post(hall_.Url("/api/runs?name=big"), huge, {"Transfer-Encoding: chunked"});
    EXPECT_EQ(chunked.status, 413);
    // These two are well under the limit but are no demos, so they get 400 and stay out of the
    // too_large count below.
    EXPECT_EQ(Post(hall_.Url("/api/runs?name=empty"), {}).status, 400);
    EXPECT_EQ(Post(hall_.Url("/api/runs?name=text"), {'h', 'i'}).status, 400);
    // Run ids start at 1 in a new database, so a 404 here means that none of the four posts left a
    // run.
    EXPECT_EQ(Get(hall_.Url("/api/runs/1")).status, 404);
    const std::string metrics = Get(hall_.Url("/metrics")).body;
    EXPECT_NE(metrics.find("outcome=\"too_large\"} 2"), std::string::npos) << metrics;
    EXPECT_NE(metrics.find("kvim3_hall_runs_stored{status=\"pending\"} 0"), std::string::npos);
}

TEST_F(Hostile, AFullDiskAnswers503AndStoresNothingHalf) {
    // The hall's files may not grow at all: a full disk, from the hall's side.
    rlimit full{1, RLIM_INFINITY}, open{RLIM_INFINITY, RLIM_INFINITY};
    // The limit is set on the running hall from outside. Only the soft limit drops to one byte;
    // the hard one stays unlimited, so the limit can be raised again below. A write past it raises
    // SIGXFSZ, which ends a process by default, so the health check also shows that the hall
    // outlives the signal.
    ASSERT_EQ(prlimit(hall_.pid(), RLIMIT_FSIZE, &full, nullptr), 0);
    Reply refused = Submit(hall_, GameDemo(6), "full");
    EXPECT_EQ(refused.status, 503) << refused.body;
    EXPECT_FALSE(refused.headers["retry-after"].empty());
    EXPECT_EQ(Get(hall_.Url("/healthz")).status, 200);
    ASSERT_EQ(prlimit(hall_.pid(), RLIMIT_FSIZE, &open, nullptr), 0);
    Reply stored = Submit(hall_, GameDemo(6), "room again");
    ASSERT_EQ(stored.status, 202) << stored.body;  // not 200: nothing of the first was kept
    EXPECT_EQ(WaitForVerdict(hall_, stored.Json()["id"])["score"], HarnessScore(6));
    const std::string metrics = Get(hall_.Url("/metrics")).body;
    EXPECT_NE(metrics.find("outcome=\"store_failed\"} 1"), std::string::npos) << metrics;
    EXPECT_NE(metrics.find("kvim3_hall_runs_stored{status=\"verified\"} 1"), std::string::npos);
}

TEST_F(Hostile, SlowClientsAreDroppedAndHoldNoWorker) {
    // One connection never finishes its headers. The other finishes them but owes 100000 bytes of
    // body, which at a byte a second would take more than a day, so only a deadline can end
    // either.
    Socket headers(hall_.port()), body(hall_.port());
    ASSERT_TRUE(headers.connected() && body.connected());
    ASSERT_TRUE(
        body.Send("POST /api/runs?name=slow HTTP/1.1\r\nHost: x\r\n"
                  "Content-Length: 100000\r\n\r\nk"));
    // The blank line that ends the headers is left out on purpose: however often these 32 bytes
    // are repeated, the request stays unfinished.
    const std::string request = "GET /api/top HTTP/1.1\r\nHost: x\r\n";
    // The clock starts after both connections are open, so a measured time can fall a little short
    // of the hall's own. The lower bounds below allow a second for that.
    auto start = std::chrono::steady_clock::now();
    bool headers_dropped = false, body_dropped = false;
    double headers_after = 0, body_after = 0;
    // A byte a second on each, for as long as the hall keeps them (bounded: a guard).
    for (size_t i = 0; !(headers_dropped && body_dropped) && i < hall::kRequestSeconds + 10; ++i) {
        // The result of Send is not needed, since a lost connection shows in ClosedByHall. A
        // steady trickle would keep renewing a timeout that restarts with each byte, so the drop
        // has to come from a fixed deadline.
        if (!headers_dropped) headers.Send(std::string(1, request[i % request.size()]));
        if (!body_dropped) body.Send("k");
        // Other clients are served meanwhile.
        EXPECT_EQ(Get(hall_.Url("/healthz")).status, 200);
        std::this_thread::sleep_for(std::chrono::seconds(1));
        double now =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // The flag keeps the first time the close was seen; later rounds neither send on that
        // connection nor look at it.
        if (!headers_dropped && headers.ClosedByHall()) headers_dropped = true, headers_after = now;
        if (!body_dropped && body.ClosedByHall()) body_dropped = true, body_after = now;
    }
    EXPECT_TRUE(headers_dropped);
    EXPECT_TRUE(body_dropped);
    // Each by its own deadline: headers by the shorter, a body by the whole request's (when
    // the test sees it, which a busy machine may make later, never earlier).
    EXPECT_GE(headers_after, hall::kHeaderSeconds - 1.0);
    // Dropped before a whole request's time is up, which shows that headers have a shorter
    // deadline of their own.
    EXPECT_LT(headers_after, double(hall::kRequestSeconds));
    EXPECT_GE(body_after, hall::kRequestSeconds - 1.0);
}

TEST_F(Hostile, AThousandIdleConnectionsDoNotStopTheHall) {
    // The thousand sockets are open in this process, so its own soft limit is raised, as far as
    // the hard limit or 4096. The hall is already running and keeps the limits it started with.
    rlimit files{};
    getrlimit(RLIMIT_NOFILE, &files);
    files.rlim_cur = std::min<rlim_t>(files.rlim_max, 4096);
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &files), 0);
    // A hundred or so beyond the idle sockets, for the test's own requests and files.
    ASSERT_GE(files.rlim_cur, 1100u) << "this machine allows too few open files";
    // Held by pointer because a Socket closes its descriptor when destroyed: a growing vector of
    // plain Sockets would copy them and close connections still in use.
    std::vector<std::unique_ptr<Socket>> idle;
    for (int i = 0; i < 1000; ++i) {
        idle.push_back(std::make_unique<Socket>(hall_.port()));
        ASSERT_TRUE(idle.back()->connected()) << i;
        // The odd ones send a request line and no more, so the hall faces both silent connections
        // and half-read headers.
        if (i % 2) idle.back()->Send("GET / HTTP/1.1\r\n");  // half of them start a request
    }
    Reply r = Submit(hall_, GameDemo(5), "among the idle");
    EXPECT_EQ(r.status, 202) << r.body;
    EXPECT_EQ(WaitForVerdict(hall_, r.Json()["id"])["score"], HarnessScore(5));
    EXPECT_EQ(Get(hall_.Url("/")).status, 200);
    EXPECT_EQ(Get(hall_.Url("/api/top")).status, 200);
}

}  // namespace
