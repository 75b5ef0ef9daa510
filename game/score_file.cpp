#include "game/score_file.h"

#include <cstdint>
#include <cstdio>
#include <string>

#include "game/game_state.h"
#include "platform/win32/files.h"

namespace {
bool last_write_failed = false;
}

void WriteScoreFile() {
    uint32_t score = uint32_t(GameState.Score);
    uint8_t bytes[4] = {uint8_t(score), uint8_t(score >> 8), uint8_t(score >> 16),
                        uint8_t(score >> 24)};
    std::string failure = platform::OverwriteFileStart("Frags.frg", bytes, sizeof bytes);
    if (!failure.empty() && !last_write_failed)
        std::fprintf(stderr, "kvim3: Frags.frg: the score was not written (%s)\n", failure.c_str());
    last_write_failed = !failure.empty();
}
