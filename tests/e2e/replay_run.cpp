/*
 * Each test gets its own work folder, made in SetUp and removed in TearDown, with the data folder
 * inside it. Replay and PlayDemo build a shell command that runs the harness from that folder, and
 * Run executes it and keeps its exit status and stderr. Trace and Shot then parse files the
 * harness left there, so they must follow a run and precede TearDown.
 */
#include "replay_run.h"

#ifndef _WIN32
#include <sys/wait.h>
#endif

#include <fstream>
#include <sstream>

#include "tests/support/data_folder.h"

namespace fs = std::filesystem;

void ReplayTest::SetUp() {
    work_ = fs::temp_directory_path() / ProcessUniqueName("kvim-e2e-");
    data_ = work_ / "data";
    // Creates work_ as well, as the parent of data_.
    fs::create_directories(data_);
    LinkDataInto(data_);
}

void ReplayTest::TearDown() { fs::remove_all(work_); }

namespace {
// The harness run in the work folder with these arguments, its stderr kept in stderr.txt.
std::string HarnessCommand(const fs::path& work, const std::string& args) {
#ifdef _WIN32
    // cmd.exe runs it, and takes off the outer quotes.
    return "\"cd /d \"" + work.string() +
           "\" && \"" KVIM_BINARY_DIR "/tools/replay/kvim3-replay.exe\" " + args +
           " 2>stderr.txt\"";
#else
    return "cd '" + work.string() + "' && '" KVIM_BINARY_DIR "/tools/replay/kvim3-replay' " + args +
           " 2>stderr.txt";
#endif
}
}  // namespace

int ReplayTest::Replay(const std::string& script, const std::string& extra_args) {
    // The temporary stream closes at the end of this statement, so the script is fully on disk
    // before the harness opens it.
    std::ofstream(work_ / "script.txt") << script;
    return Run(HarnessCommand(work_, "--dir data --script script.txt " + extra_args));
}

int ReplayTest::PlayDemo(const std::string& demo, const std::string& extra_args) {
    return Run(HarnessCommand(work_, "--dir data --demo \"" + demo + "\" " + extra_args));
}

int ReplayTest::Run(const std::string& command) {
    int status = std::system(command.c_str());
    std::ifstream err(work_ / "stderr.txt");
    // Replaces the text of any earlier run, so stderr_ describes the latest one.
    stderr_.assign(std::istreambuf_iterator<char>(err), {});
#ifdef _WIN32
    return status;  // the program's exit status
#else
    // POSIX returns a wait status, in which exit code 1 is not plain 1; -1 stands for a shell that
    // did not exit normally.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
#endif
}

std::vector<std::map<std::string, int64_t>> ReplayTest::Trace(const std::string& name) const {
    std::ifstream in(work_ / name);
    std::string line;
    std::getline(in, line);
    std::vector<std::string> names;
    std::stringstream header(line);
    for (std::string name; std::getline(header, name, ',');) names.push_back(name);
    std::vector<std::map<std::string, int64_t>> rows;
    while (std::getline(in, line)) {
        std::stringstream cells(line);
        std::map<std::string, int64_t> row;
        std::string cell;
        // Throws on a cell beyond the header's columns or one that does not start with a number.
        for (size_t i = 0; std::getline(cells, cell, ','); ++i) row[names.at(i)] = std::stoll(cell);
        rows.push_back(row);
    }
    return rows;
}

std::vector<uint8_t> ReplayTest::Bytes(const fs::path& file) const {
    std::ifstream in(file, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), {});
}

Bmp ReplayTest::Shot(const std::string& name) const {
    std::vector<uint8_t> b = Bytes(work_ / name);
    Bmp bmp;
    if (b.size() < 54 || b[0] != 'B' || b[1] != 'M') return bmp;
    auto u32 = [&](size_t at) {
        return uint32_t(b[at] | b[at + 1] << 8 | b[at + 2] << 16 | b[at + 3] << 24);
    };
    bmp.width = int(u32(18));
    bmp.height = int(u32(22));
    // Rows are padded to a multiple of four bytes: width 5 gives 15 bytes of pixels and a row of
    // 16.
    size_t row = (size_t(bmp.width) * 3 + 3) & ~size_t(3);
    if (b[28] != 24 || b.size() < u32(10) + row * bmp.height) return Bmp{};
    bmp.rgb.resize(size_t(bmp.width) * bmp.height);
    for (int y = 0; y < bmp.height; ++y) {
        // The file stores the bottom row first, so y = 0 reads the last stored row.
        const uint8_t* src = b.data() + u32(10) + row * size_t(bmp.height - 1 - y);
        for (int x = 0; x < bmp.width; ++x)
            bmp.rgb[size_t(y) * bmp.width + x] =
                uint32_t(src[3 * x + 2]) << 16 | uint32_t(src[3 * x + 1]) << 8 | src[3 * x];
    }
    return bmp;
}

// The rectangle must lie inside the picture, since At checks no bounds.
int CountColour(const Bmp& bmp, int left, int top, int right, int bottom, uint32_t rgb) {
    int n = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) n += bmp.At(x, y) == rgb;
    return n;
}
