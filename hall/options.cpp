/*
 * Reads the command line into an Options value, or prints why it cannot. Apart from the help
 * flags, arguments are taken in pairs of flag and value; numbers and addresses are checked as they
 * are met, and the first problem ends the parse. Only the choice between two commands waits until
 * the end, when both are known. When no options come back, the caller exits with exit_status.
 */
#include "hall/options.h"

#include <arpa/inet.h>

#include <cstdio>
#include <string_view>

#include "hall/query_numbers.h"

namespace hall {
namespace {

constexpr const char* kUsage =
    "usage: kvim3-hall [--port N] [--listen ADDR] [--db PATH] [--data DIR] [--site DIR]\n"
    "                  [--workers N] [--rate N] [--trust-proxy ADDR]\n"
    "       kvim3-hall [--db PATH] --hide ID\n"
    "       kvim3-hall [--db PATH] --backup FILE\n"
    "Serves the Kvim3 hall of fame: players send demos, the hall plays each one itself and\n"
    "ranks the score it finds (docs/hall.md).\n"
    "  --port N           port to listen on (default 8080; 0: any free port, printed)\n"
    "  --listen ADDR      address to listen on (default 127.0.0.1; IPv4 or IPv6)\n"
    "  --db PATH          the database (default hall-data/hall.db)\n"
    "  --data DIR         the game's data files demos are verified against (default the\n"
    "                     build's)\n"
    "  --site DIR         the game's page (./web.sh builds it), served under /play/\n"
    "  --workers N        verifications at once (default: the cores less one, at least 1)\n"
    "  --rate N           submissions a minute from one address (default 10; 0: no limit)\n"
    "  --trust-proxy ADDR the reverse proxy's address: its X-Forwarded-For names the client\n"
    "  --hide ID          hide a run from every table and page (also while a hall serves)\n"
    "  --backup FILE      write an online copy of the database (also while a hall serves)\n";

// The address as the server writes a client's (so that they compare), when it is one.
std::optional<std::string> Address(const std::string& text) {
    // Sixteen bytes hold an IPv6 address, the larger of the two families.
    unsigned char buffer[16];
    char out[INET6_ADDRSTRLEN];
    for (int family : {AF_INET, AF_INET6})
        if (inet_pton(family, text.c_str(), buffer) == 1)
            return inet_ntop(family, buffer, out, sizeof out);
    return std::nullopt;
}

}  // namespace

std::optional<Options> ParseOptions(int argc, char** argv, int& exit_status) {
    Options o;
    // Stays 2 for each failure; --help sets 0. On success it is still 2, so it means something
    // only when no options are returned.
    exit_status = 2;
    auto fail = [&](const std::string& why) {
        std::fprintf(stderr, "kvim3-hall: %s (--help for the usage)\n", why.c_str());
        return std::nullopt;
    };
    for (int i = 1; i < argc; ++i) {
        std::string_view flag = argv[i];
        // Needs no value, so it comes before the check below. It ends the parse at once, leaving
        // later arguments unread.
        if (flag == "--help" || flag == "-h") {
            std::fputs(kUsage, stdout);
            exit_status = 0;
            return std::nullopt;
        }
        // A flag in last place ends here whether it is known or not, hence the two readings in the
        // message.
        if (i + 1 >= argc) return fail(std::string(flag) + " needs a value, or is not an option");
        // The next argument is the value whatever it looks like: "--db --port" sets the database
        // to "--port".
        std::string value = argv[++i];
        auto number = [&](int64_t smallest, int64_t largest) {
            return ParseNumber(value, smallest, largest);
        };
        if (flag == "--port") {
            auto n = number(0, 65535);
            if (!n) return fail("--port: a number from 0 to 65535");
            o.port = uint16_t(*n);
        } else if (flag == "--listen") {
            auto address = Address(value);
            if (!address) return fail("--listen: an IPv4 or IPv6 address");
            o.listen = *address;
        } else if (flag == "--db") {
            o.db = value;
        } else if (flag == "--data") {
            o.data_dir = value;
        } else if (flag == "--site") {
            o.site_dir = value;
        } else if (flag == "--workers") {
            // Zero is refused here, since Serve takes a count that is not positive as a request
            // for the default.
            auto n = number(1, 256);
            if (!n) return fail("--workers: a number from 1 to 256");
            o.workers = int(*n);
        } else if (flag == "--rate") {
            // Zero is a real setting, no limit; Serve uses the default only for a negative rate.
            auto n = number(0, 1000000);
            if (!n) return fail("--rate: a number from 0 to 1000000");
            o.rate = int(*n);
        } else if (flag == "--trust-proxy") {
            auto address = Address(value);
            if (!address) return fail("--trust-proxy: an IPv4 or IPv6 address");
            o.trust_proxy = *address;
        } else if (flag == "--hide") {
            auto n = number(1, INT64_MAX);
            if (!n) return fail("--hide: a run's id");
            o.hide = *n;
        } else if (flag == "--backup") {
            o.backup = value;
        } else {
            return fail("unknown option " + std::string(flag).substr(0, 40));
        }
    }
    // After the loop, so the order of the two flags does not matter.
    if (o.hide && !o.backup.empty()) return fail("--hide and --backup are two commands");
    return o;
}

}  // namespace hall
