#pragma once
// kvim3-hall's command line.
#include <cstdint>
#include <optional>
#include <string>

namespace hall {

struct Options {
    uint16_t port = 8080;
    std::string listen = "127.0.0.1";
    std::string db = "hall-data/hall.db";
    std::string data_dir;  // the build's data folder unless --data
    std::string site_dir;
    int workers = 0;  // 0: DefaultWorkers()
    int rate = -1;    // -1: kDefaultRatePerMinute
    std::string trust_proxy;
    std::optional<int64_t> hide;  // --hide ID: hide a run and exit
    std::string backup;           // --backup FILE: copy the database and exit
};

// The options, or nothing after one line on stderr (or the usage on stdout for --help, with
// `exit_status` 0).
std::optional<Options> ParseOptions(int argc, char** argv, int& exit_status);

}  // namespace hall
