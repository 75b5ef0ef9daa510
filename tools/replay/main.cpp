// kvim3-replay --dir DATA_DIR (--script SCRIPT [--record DEMO] | --demo DEMO [--shot MS FILE]...)
//              [--trace TRACE.csv] [--audio AUDIO.wav]
#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>

#include "tools/replay/replay.h"

namespace {
// Turns the command line into ReplayOptions and passes it to RunDemo or RunReplay, whose result
// becomes the exit status. Arguments are read in one pass and their combinations checked after it,
// so options may come in any order. A wrong command line prints the usage text and gives 2.
int Usage() {
    std::fprintf(stderr,
                 "usage: kvim3-replay --dir DATA_DIR (--script SCRIPT [--record DEMO] | "
                 "--demo DEMO [--shot MS FILE]...) [--trace TRACE.csv] [--audio AUDIO.wav]\n");
    return 2;
}
}  // namespace

int main(int argc, char** argv) {
    ReplayOptions options;
    for (int i = 1; i < argc; ++i) {
        // Takes two values and may be repeated, so it is handled apart from the options that fill
        // one string.
        if (!std::strcmp(argv[i], "--shot")) {
            if (i + 2 >= argc) return Usage();
            ScriptShot shot{0, argv[i + 2]};
            const char* ms = argv[i + 1];
            auto [end, ec] = std::from_chars(ms, ms + std::strlen(ms), shot.ms);
            // from_chars stops at the first character that is no digit, so *end turns away '12x';
            // an empty time fails through ec.
            if (ec != std::errc() || *end || shot.ms < 0) return Usage();
            options.shots.push_back(shot);
            i += 2;
            continue;
        }
        std::string* target = nullptr;
        if (!std::strcmp(argv[i], "--dir"))
            target = &options.dir;
        else if (!std::strcmp(argv[i], "--script"))
            target = &options.script;
        else if (!std::strcmp(argv[i], "--demo"))
            target = &options.demo;
        else if (!std::strcmp(argv[i], "--record"))
            target = &options.record;
        else if (!std::strcmp(argv[i], "--trace"))
            target = &options.trace;
        else if (!std::strcmp(argv[i], "--audio"))
            target = &options.audio;
        if (!target || i + 1 >= argc) return Usage();
        *target = argv[++i];
    }
    // The two are equal when both are given or neither is; exactly one of script and demo must be
    // named.
    if (options.dir.empty() || options.script.empty() == options.demo.empty()) return Usage();
    if (!options.demo.empty()) {
        if (!options.record.empty()) return Usage();
        return RunDemo(options);
    }
    if (!options.shots.empty()) return Usage();
    return RunReplay(options);
}
