// kvim3-replay --dir DATA_DIR --script SCRIPT [--trace TRACE.csv] [--audio AUDIO.wav]
#include <cstdio>
#include <cstring>
#include <string>

#include "tools/replay/replay.h"

namespace {
int Usage() {
    std::fprintf(stderr,
                 "usage: kvim3-replay --dir DATA_DIR --script SCRIPT [--trace TRACE.csv] "
                 "[--audio AUDIO.wav]\n");
    return 2;
}
}  // namespace

int main(int argc, char** argv) {
    ReplayOptions options;
    for (int i = 1; i < argc; ++i) {
        std::string* target = nullptr;
        if (!std::strcmp(argv[i], "--dir"))
            target = &options.dir;
        else if (!std::strcmp(argv[i], "--script"))
            target = &options.script;
        else if (!std::strcmp(argv[i], "--trace"))
            target = &options.trace;
        else if (!std::strcmp(argv[i], "--audio"))
            target = &options.audio;
        if (!target || i + 1 >= argc) return Usage();
        *target = argv[++i];
    }
    if (options.dir.empty() || options.script.empty()) return Usage();
    return RunReplay(options);
}
