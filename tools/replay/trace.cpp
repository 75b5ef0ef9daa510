#include "tools/replay/trace.h"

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
    std::fprintf(file_, "%lld,%lld,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d", (long long)frame,
                 (long long)t_ms, g.Paused ? 1 : 0, g.GameOver ? 1 : 0, g.Band, g.Speed, g.Minutes,
                 g.Seconds, g.Score, g.MouseX, g.MouseY, g.FireFlash, g.MusicTrack);
    for (const Target& t : g.Targets) std::fprintf(file_, ",%d,%d,%d", t.Rise, t.X, t.Baseline);
    std::fputc('\n', file_);
}
