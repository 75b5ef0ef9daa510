#pragma once
// The per-frame state trace: one CSV row per frame, taken right after the frame was made.
#include <cstdint>
#include <cstdio>

class TraceWriter {
public:
    ~TraceWriter();
    bool Open(const char* path);
    // Writes the game state as it stands, for a frame that started at `t_ms`.
    void Row(int64_t frame, int64_t t_ms);

private:
    std::FILE* file_ = nullptr;
};
