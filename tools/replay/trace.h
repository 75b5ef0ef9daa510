#pragma once
// The per-frame state trace: one CSV row per frame, taken right after the frame was made.
#include <cstdint>
#include <cstdio>
#include <string>

class TraceWriter {
public:
    ~TraceWriter();
    bool Open(const char* path);
    // Writes the game state as it stands, for a frame that started at `t_ms`.
    void Row(int64_t frame, int64_t t_ms);
    // Closes the file; false, with the system's reason, when any of it was not written.
    bool Close(std::string& error);

private:
    void Failed();  // keeps the reason of the first write that failed
    std::FILE* file_ = nullptr;
    int write_errno_ = 0;
};
