#include "game/score_file.h"

#include <cstdint>

#include "game/game_state.h"
#include "platform/win32/files.h"

void WriteScoreFile() {
    HANDLE file = CreateFileA("Frags.frg", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    uint32_t score = uint32_t(GameState.Score);
    uint8_t bytes[4] = {uint8_t(score), uint8_t(score >> 8), uint8_t(score >> 16),
                        uint8_t(score >> 24)};
    DWORD written = 0;
    WriteFile(file, bytes, 4, &written, nullptr);
    CloseHandle(file);
}
