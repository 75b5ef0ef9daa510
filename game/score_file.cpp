/*
 * Writes the score as four bytes into the score file and reports failures on stderr.
 * WriteScoreFile lays out the bytes, Write does the file work and returns the reason for a
 * failure, and last_write_failed carries the outcome to the next call.
 */
#include "game/score_file.h"

#include <cstdint>
#include <cstdio>
#include <string>

#include "game/game_state.h"
#include "platform/win32/files.h"

namespace {
bool last_write_failed = false;

// Why the score was not written, or empty.
std::string Write(const uint8_t (&bytes)[4]) {
    HANDLE file = CreateFileA("Frags.frg", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return "cannot be opened for writing: " + platform::LastFileFault();
    // OPEN_ALWAYS sets this error when the file was already there; it is read before another call
    // can replace it.
    bool created = GetLastError() != ERROR_ALREADY_EXISTS;
    DWORD written = 0;
    std::string failure;
    if (!WriteFile(file, bytes, sizeof bytes, &written, nullptr))
        failure = "cannot write: " + platform::LastFileFault();
    // An earlier reason is kept over one from closing.
    if (!CloseHandle(file) && failure.empty())
        failure = "cannot write: " + platform::LastFileFault();
    // A score file cut short is no score file.
    if (!failure.empty() && created) DeleteFileA("Frags.frg");
    return failure;
}
}  // namespace

void WriteScoreFile() {
    uint32_t score = uint32_t(GameState.Score);
    // A score of 258 becomes 02 01 00 00.
    const uint8_t bytes[4] = {uint8_t(score), uint8_t(score >> 8), uint8_t(score >> 16),
                              uint8_t(score >> 24)};
    std::string failure = Write(bytes);
    if (!failure.empty() && !last_write_failed)
        std::fprintf(stderr, "kvim3: Frags.frg: the score was not written (%s)\n", failure.c_str());
    last_write_failed = !failure.empty();
}
