// Hostile files in the game's folder, each with what it may cost the player: the harness's
// exit status, its one stderr line, and its peak resident memory as the kernel counts it for
// the process (ru_maxrss), at most a few MB over the same script on the untouched data. Time
// is bounded only as a hang guard: a run that outlives it is killed and fails.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "game/data_files.h"
#include "tests/graphics/graphics_fixture.h"

namespace fs = std::filesystem;

namespace {

constexpr int kHangGuardSeconds = 120;

// Start-up only, or a game played to its result screen where Enter saves the score.
const char* const kStartUp = "0 end\n";
const char* const kSaveScore =
    "0 key SPACE down\n30 key SPACE up\n"
    "100 move 5 0\n120 down left\n140 up left\n"
    "90500 key RETURN down\n90600 key RETURN up\n91000 end\n";

struct Outcome {
    int status = -1;  // exit status; -1 when killed
    std::string err;
    long peak_kb = 0;
};

// Runs the harness in `work` (the game's folder is work/data) in a child process whose
// regular files may grow to `file_size_limit` bytes.
Outcome RunHarness(const fs::path& work, const std::string& script, rlim_t file_size_limit) {
    std::ofstream(work / "script.txt") << script;
    int err_pipe[2];
    if (::pipe(err_pipe) != 0) return {};
    std::fflush(nullptr);
    pid_t child = ::fork();
    if (child == 0) {
        ::close(err_pipe[0]);
        ::dup2(err_pipe[1], 2);
        if (::chdir(work.c_str()) != 0) ::_exit(120);
        if (file_size_limit != RLIM_INFINITY) {
            // A full disk: writes fail (EFBIG) rather than end the process.
            ::signal(SIGXFSZ, SIG_IGN);
            rlimit limit{file_size_limit, file_size_limit};
            ::setrlimit(RLIMIT_FSIZE, &limit);
        }
        const char* harness = KVIM_BINARY_DIR "/tools/replay/kvim3-replay";
        ::execl(harness, harness, "--dir", "data", "--script", "script.txt", nullptr);
        ::_exit(121);
    }
    ::close(err_pipe[1]);
    Outcome out;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kHangGuardSeconds);
    bool open = true;
    while (open) {
        pollfd p{err_pipe[0], POLLIN, 0};
        if (::poll(&p, 1, 200) > 0) {
            char chunk[4096];
            ssize_t n = ::read(err_pipe[0], chunk, sizeof chunk);
            if (n > 0) out.err.append(chunk, size_t(n));
            open = n > 0;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(child, SIGKILL);
            break;
        }
    }
    ::close(err_pipe[0]);
    int status = 0;
    rusage usage{};
    ::wait4(child, &status, 0, &usage);
    out.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    out.peak_kb = usage.ru_maxrss;
    return out;
}

void Put(const fs::path& file, const std::vector<uint8_t>& bytes) {
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

std::vector<uint8_t> Contents(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), {});
}

// A picture of the given size and encoding with a full palette and the given pixel bytes.
std::vector<uint8_t> Bmp(int32_t width, int32_t height, uint16_t bits, uint32_t compression,
                         const std::vector<uint8_t>& pixels) {
    return gfxtest::BmpBuilder{width, height, bits, compression, {}, pixels}.Build();
}

// A RIFF WAVE file of 8-bit mono PCM at the given rate, `bytes` samples of a slow wave.
std::vector<uint8_t> LowRateWave(uint32_t rate, uint32_t bytes) {
    std::vector<uint8_t> file;
    auto put32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) file.push_back(uint8_t(v >> (8 * i)));
    };
    auto put16 = [&](uint16_t v) { file.insert(file.end(), {uint8_t(v), uint8_t(v >> 8)}); };
    file.insert(file.end(), {'R', 'I', 'F', 'F'});
    put32(36 + bytes);
    file.insert(file.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    put32(16);
    put16(1);  // PCM
    put16(1);
    put32(rate);
    put32(rate);
    put16(1);
    put16(8);
    file.insert(file.end(), {'d', 'a', 't', 'a'});
    put32(bytes);
    for (uint32_t i = 0; i < bytes; ++i) file.push_back(uint8_t(128 + (i % 64) - 32));
    return file;
}

// What stands in the folder, what the game is asked to do, and what that may cost.
struct HostileCase {
    const char* name;
    std::function<void(const fs::path& data)> make;
    const char* script;
    rlim_t file_size_limit;
    bool starts;                                      // exit status 0, otherwise a failing one
    std::string err;                                  // the whole of stderr; empty: nothing at all
    long extra_kb;                                    // peak resident memory over the untouched run
    std::function<void(const fs::path& data)> check;  // the folder afterwards
};

// A picture that stops the start-up: its line, then the error dialog's.
std::string PictureLine(const DataFile& file, const char* cause, int code) {
    return std::string("kvim3: ") + file.GamePath + ": " + cause + " (code " +
           std::to_string(code) + ")\nError: Error init application\n";
}

const char* const kNotRead =
    "not a BMP picture the game reads (8 bits plain or RLE8, or 24 bits plain; at most 16 "
    "megapixels)";

std::vector<HostileCase> Cases() {
    const DataFile picture = DataFiles::BackgroundPic;
    auto replace_picture = [picture](std::function<void(const fs::path&)> make) {
        return [picture, make](const fs::path& data) {
            fs::remove(data / picture.Path);
            make(data / picture.Path);
        };
    };
    auto fifo = [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); };
    const std::vector<uint8_t> old_score = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    return {
        {"FIFO in place of a picture", replace_picture(fifo), kStartUp, RLIM_INFINITY, false,
         PictureLine(picture, "the file cannot be opened", 12), 2048, nullptr},
        {"picture linked to a device",
         replace_picture([](const fs::path& p) { fs::create_symlink("/dev/zero", p); }), kStartUp,
         RLIM_INFINITY, false, PictureLine(picture, "the file cannot be opened", 12), 2048,
         nullptr},
        {"60-byte RLE8 picture declaring 8192x8192", replace_picture([](const fs::path& p) {
             Put(p,
                 gfxtest::BmpBuilder{8192, 8192, 8, 1, {}, {0, 1}, /*full_palette=*/false}.Build());
         }),
         kStartUp, RLIM_INFINITY, false, PictureLine(picture, kNotRead, 24), 2048, nullptr},
        {"8-bit picture with compression 2", replace_picture([](const fs::path& p) {
             Put(p, Bmp(4096, 4096, 8, 2, std::vector<uint8_t>(64, 0)));
         }),
         kStartUp, RLIM_INFINITY, false, PictureLine(picture, kNotRead, 24), 2048, nullptr},
        {"24-bit picture with compression 1", replace_picture([](const fs::path& p) {
             Put(p, Bmp(4096, 4096, 24, 1, std::vector<uint8_t>(64, 0)));
         }),
         kStartUp, RLIM_INFINITY, false, PictureLine(picture, kNotRead, 24), 2048, nullptr},
        {"FIFO in place of a sound",
         [fifo](const fs::path& data) {
             fs::remove(data / DataFiles::ShotSample0.Path);
             fifo(data / DataFiles::ShotSample0.Path);
         },
         kStartUp, RLIM_INFINITY, true,
         std::string("kvim3: ") + DataFiles::ShotSample0.GamePath +
             ": the file cannot be opened (code 12); it stays silent\n",
         2048, nullptr},
        {"304 KB WAV at 100 Hz in place of a piece of music",
         [](const fs::path& data) {
             fs::remove(data / DataFiles::MusicSample0.Path);
             Put(data / DataFiles::MusicSample0.Path, LowRateWave(100, 304 * 1024));
         },
         kStartUp, RLIM_INFINITY, true, "", 4096, nullptr},
        {"three of them, and a 64 KB one for a shot",
         [](const fs::path& data) {
             for (const DataFile& f :
                  {DataFiles::MusicSample0, DataFiles::MusicSample1, DataFiles::MusicSample2}) {
                 fs::remove(data / f.Path);
                 Put(data / f.Path, LowRateWave(100, 304 * 1024));
             }
             fs::remove(data / DataFiles::ShotSample1.Path);
             Put(data / DataFiles::ShotSample1.Path, LowRateWave(100, 64 * 1024));
         },
         kStartUp, RLIM_INFINITY, true, "", 4096, nullptr},
        {"FIFO named Frags.frg", [fifo](const fs::path& data) { fifo(data / "Frags.frg"); },
         kSaveScore, RLIM_INFINITY, true,
         "kvim3: Frags.frg: the score was not written (not a regular file)\n", 2048,
         [](const fs::path& data) { EXPECT_TRUE(fs::is_fifo(data / "Frags.frg")); }},
        {"Frags.frg linked into another folder",
         [](const fs::path& data) {
             fs::create_directories(data / "../scores");
             fs::create_symlink("../scores/mine.frg", data / "Frags.frg");
         },
         kSaveScore, RLIM_INFINITY, true, "", 2048,
         [](const fs::path& data) {
             EXPECT_TRUE(fs::is_symlink(data / "Frags.frg"));
             EXPECT_EQ(Contents(data / "../scores/mine.frg").size(), 4u);
         }},
        {"new Frags.frg on a full disk", [](const fs::path&) {}, kSaveScore, 2, true,
         "kvim3: Frags.frg: the score was not written (cannot write: File too large)\n", 2048,
         [](const fs::path& data) { EXPECT_FALSE(fs::exists(data / "Frags.frg")); }},
        {"old Frags.frg on a full disk",
         [old_score](const fs::path& data) { Put(data / "Frags.frg", old_score); }, kSaveScore, 6,
         true,
         "kvim3: Frags.frg: the score was not written (cannot copy its old bytes: File too "
         "large)\n",
         2048,
         [old_score](const fs::path& data) {
             EXPECT_EQ(Contents(data / "Frags.frg"), old_score);
             for (const auto& entry : fs::directory_iterator(data))
                 EXPECT_EQ(entry.path().filename().string().find("Frags.frg."), std::string::npos)
                     << "left behind: " << entry.path();
         }},
    };
}

class HostileData : public testing::Test {
protected:
    void SetUp() override {
        work_ = fs::temp_directory_path() / ("kvim-hostile-" + std::to_string(::getpid()));
        fs::remove_all(work_);
    }
    void TearDown() override { fs::remove_all(work_); }

    // A fresh folder whose every data file is a link to the generated one, so that any of
    // them can be replaced.
    fs::path FreshData() {
        fs::remove_all(work_);
        fs::path data = work_ / "data";
        fs::create_directories(data);
        for (const DataFile& file : DataFiles::All) {
            fs::create_directories((data / file.Path).parent_path());
            fs::create_symlink(fs::path(KVIM_DATA_DIR) / file.Path, data / file.Path);
        }
        return data;
    }

    fs::path work_;
};

TEST_F(HostileData, EachCostsAtMostItsShare) {
    std::map<std::string, long> untouched_kb;
    for (const char* script : {kStartUp, kSaveScore}) {
        FreshData();
        Outcome out = RunHarness(work_, script, RLIM_INFINITY);
        ASSERT_EQ(out.status, 0) << out.err;
        ASSERT_EQ(out.err, "");
        untouched_kb[script] = out.peak_kb;
    }
    std::printf("untouched: start-up %ld KB, a saved game %ld KB peak\n", untouched_kb[kStartUp],
                untouched_kb[kSaveScore]);
    for (const HostileCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        fs::path data = FreshData();
        c.make(data);
        Outcome out = RunHarness(work_, c.script, c.file_size_limit);
        std::printf("%-42s exit %d, peak %ld KB\n", c.name, out.status, out.peak_kb);
        ASSERT_NE(out.status, -1) << "killed by the hang guard";
        EXPECT_EQ(out.status == 0, c.starts) << out.status;
        EXPECT_EQ(out.err, c.err);
        EXPECT_LE(out.peak_kb, untouched_kb[c.script] + c.extra_kb);
        if (c.check) c.check(data);
    }
}

}  // namespace
