/*
 * Writes the game state as CSV text: Open puts down the header and Row adds a line per call. A
 * failed row does not stop later ones; the first error code is kept until Close turns it into
 * text.
 */
#include "tools/replay/trace.h"

#include <cerrno>
#include <cstring>

#include "game/game_state.h"

TraceWriter::~TraceWriter() {
    if (file_) std::fclose(file_);
}

bool TraceWriter::Open(const char* path) {
    file_ = std::fopen(path, "w");
    if (!file_) return false;
    std::fputs(
        "frame,t_ms,paused,gameover,band,speed,minutes,seconds,score,mouse_x,mouse_y,"
        "fire_flash,music_track,t0_rise,t0_x,t0_base,t1_rise,t1_x,t1_base,t2_rise,t2_x,"
        "t2_base\n",
        file_);
    return true;
}

void TraceWriter::Row(int64_t frame, int64_t t_ms) {
    if (!file_) return;
    const GameStateRecord& g = GameState;
    int written =
        std::fprintf(file_, "%lld,%lld,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d", (long long)frame,
                     (long long)t_ms, g.Paused ? 1 : 0, g.GameOver ? 1 : 0, g.Band, g.Speed,
                     g.Minutes, g.Seconds, g.Score, g.MouseX, g.MouseY, g.FireFlash, g.MusicTrack);
    // The header names three targets, so Targets must hold three for the columns to line up.
    for (const Target& t : g.Targets)
        if (std::fprintf(file_, ",%d,%d,%d", t.Rise, t.X, t.Baseline) < 0) written = -1;
    if (std::fputc('\n', file_) == EOF || written < 0) Failed();
}

void TraceWriter::Failed() {
    // EIO stands in when errno is 0, because zero here means that nothing failed.
    if (!write_errno_) write_errno_ = errno ? errno : EIO;
}

bool TraceWriter::Close(std::string& error) {
    if (!file_) return true;
    // Closing flushes what stdio still buffers, so a full disk may show only now.
    if (std::fclose(file_) != 0) Failed();
    file_ = nullptr;
    if (write_errno_) error = std::strerror(write_errno_);
    return !write_errno_;
}
