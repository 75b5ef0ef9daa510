// Submissions a minute from one address, counted by the address the hall trusts.
#include <gtest/gtest.h>

#include "hall_process.h"

namespace {

TEST_F(HallTest, ASenderOverTheRateIsToldWhenToComeBack) {
    hall_.Start(Db(), {"--rate", "3", "--trust-proxy", "127.0.0.1"});
    struct Case {
        const char* what;
        std::vector<std::string> headers;
        long status;
    };
    // The proxy appends the address it saw: only the last entry counts, whatever the client
    // put before it.
    const Case cases[] = {
        {"first", {}, 202},
        {"second", {}, 202},
        {"third", {}, 202},
        {"fourth, over the rate", {}, 429},
        {"another client behind the proxy", {"X-Forwarded-For: 10.0.0.7"}, 202},
        {"a client naming another before it", {"X-Forwarded-For: 10.0.0.9, 127.0.0.1"}, 429},
        {"not an address: the proxy itself counts", {"X-Forwarded-For: <script>"}, 429},
        {"an IPv6 client", {"X-Forwarded-For: 2001:db8::1"}, 202},
    };
    int k = 0;
    for (const Case& c : cases) {
        Reply r = Post(hall_.Url("/api/runs?name=rate"), CutGame(6, k++), c.headers);
        EXPECT_EQ(r.status, c.status) << c.what << ": " << r.body;
        if (c.status == 429) {
            int after = std::stoi(r.headers["retry-after"]);
            EXPECT_GE(after, 1) << c.what;
            EXPECT_LE(after, 20) << c.what;  // 3 a minute: one more every 20 s
            EXPECT_FALSE(r.Json()["error"].get<std::string>().empty());
        }
    }
    EXPECT_NE(Get(hall_.Url("/metrics")).body.find("outcome=\"rate_limited\"} 3"),
              std::string::npos);
}

}  // namespace
