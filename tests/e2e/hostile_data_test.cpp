// Hostile files in the game's folder, each with what it may cost the player: the harness's
// exit status, its one stderr line, and its peak resident memory as the kernel counts it for
// the process (ru_maxrss), at most a few MB over the same script on the untouched data. Time
// is bounded only as a hang guard: a run that outlives it is killed and fails.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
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
// The same game with Enter held on the result screen for 10 s: the score file is written
// in every one of some 660 frames.
const char* const kHoldEnter =
    "0 key SPACE down\n30 key SPACE up\n"
    "100 move 5 0\n120 down left\n140 up left\n"
    "90500 key RETURN down\n100500 key RETURN up\n101000 end\n";

struct Outcome {
    int status = -1;  // exit status; -1 when killed
    std::string err;
    long peak_kb = 0;
};

// The player the score-file cases run as: the superuser writes any file whatever its mode, so
// under root (as in CI) the game runs as this unprivileged user instead.
constexpr uid_t kPlayer = 65534;

// Runs the harness in `work` (the game's folder is work/data) in a child process, as kPlayer
// when `as_player` and this test runs as root.
Outcome RunHarness(const fs::path& work, const std::string& script, bool as_player = false) {
    std::ofstream(work / "script.txt") << script;
    int err_pipe[2];
    if (::pipe(err_pipe) != 0) return {};
    std::fflush(nullptr);
    pid_t child = ::fork();
    if (child == 0) {
        ::close(err_pipe[0]);
        ::dup2(err_pipe[1], 2);
        if (::chdir(work.c_str()) != 0) ::_exit(120);
        if (as_player && ::geteuid() == 0 &&
            (::setgroups(0, nullptr) != 0 || ::setgid(kPlayer) != 0 || ::setuid(kPlayer) != 0))
            ::_exit(122);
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

void Put32(std::vector<uint8_t>& file, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) file[at + i] = uint8_t(value >> (8 * i));
}

// A file of `size` bytes that begins with `head` and costs no disk beyond it (truncate's
// sparse file).
void PutSparse(const fs::path& file, const std::vector<uint8_t>& head, uint64_t size) {
    Put(file, head);
    fs::resize_file(file, size);
}

// A WAV file of `size` bytes: 8 KB of sound at 22050 Hz, then a "junk" chunk to the end.
void SparseWaveWithJunk(const fs::path& file, uint64_t size) {
    std::vector<uint8_t> head = LowRateWave(22050, 8192);
    size_t junk_at = head.size();
    head.insert(head.end(), {'j', 'u', 'n', 'k', 0, 0, 0, 0});
    Put32(head, 4, uint32_t(size - 8));
    Put32(head, junk_at + 4, uint32_t(size - junk_at - 8));
    PutSparse(file, head, size);
}

// A WAV file whose data chunk holds `bytes` bytes of sound, all but the first 4 KB of it
// silence left to the file system.
void SparseWave(const fs::path& file, uint32_t bytes) {
    std::vector<uint8_t> head = LowRateWave(22050, 4096);
    Put32(head, 4, 36 + bytes);
    Put32(head, 40, bytes);
    PutSparse(file, head, 44 + uint64_t(bytes));
}

// What stands in the folder, what the game is asked to do, and what that may cost.
struct HostileCase {
    const char* name;
    std::function<void(const fs::path& data)> make;
    const char* script;
    bool starts;                                      // exit status 0, otherwise a failing one
    std::string err;                                  // the whole of stderr; empty: nothing at all
    long extra_kb;                                    // peak resident memory over the untouched run
    std::function<void(const fs::path& data)> check;  // the folder afterwards
};

// A picture that stops the start-up: its line, then the error dialog's.
std::string PictureLine(const DataFile& file, const std::string& cause, int code) {
    return std::string("kvim3: ") + file.Path + ": " + cause + " (code " + std::to_string(code) +
           ")\nError: Error init application\n";
}

// A sound that stays silent: its line.
std::string SoundLine(const DataFile& file, const std::string& cause, int code) {
    return std::string("kvim3: ") + file.Path + ": " + cause + " (code " + std::to_string(code) +
           "); it stays silent\n";
}

const char* const kNotRead =
    ", which the game does not read (it reads 8-bit BMP pictures stored plain or as RLE8 and "
    "24-bit ones stored plain, bottom row first, with a 40-byte info header)";

// The sounds in the order the game loads them.
const DataFile kSounds[] = {
    DataFiles::ShotSample0,  DataFiles::ShotSample1,  DataFiles::ShotSample2,
    DataFiles::MusicSample0, DataFiles::MusicSample1, DataFiles::MusicSample2,
    DataFiles::HitSample0,   DataFiles::HitSample1,   DataFiles::HitSample2};

std::vector<HostileCase> Cases() {
    const DataFile picture = DataFiles::BackgroundPic;
    auto replace_picture = [picture](std::function<void(const fs::path&)> make) {
        return [picture, make](const fs::path& data) {
            fs::remove(data / picture.Path);
            make(data / picture.Path);
        };
    };
    auto fifo = [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); };
    return {
        {"FIFO in place of a picture", replace_picture(fifo), kStartUp, false,
         PictureLine(picture, "the file cannot be opened", 12), 2048, nullptr},
        {"picture linked to a device",
         replace_picture([](const fs::path& p) { fs::create_symlink("/dev/zero", p); }), kStartUp,
         false, PictureLine(picture, "the file cannot be opened", 12), 2048, nullptr},
        {"60-byte RLE8 picture declaring 8192x8192", replace_picture([](const fs::path& p) {
             Put(p,
                 gfxtest::BmpBuilder{8192, 8192, 8, 1, {}, {0, 1}, /*full_palette=*/false}.Build());
         }),
         kStartUp, false,
         PictureLine(picture,
                     "a picture of 8192 x 8192 pixels, too large for the game (at most 4 "
                     "megapixels, 65535 pixels a side)",
                     15),
         2048, nullptr},
        {"8-bit picture with compression 2", replace_picture([](const fs::path& p) {
             Put(p, Bmp(4096, 4096, 8, 2, std::vector<uint8_t>(64, 0)));
         }),
         kStartUp, false,
         PictureLine(picture, std::string("an 8-bit BMP compressed by method 2") + kNotRead, 24),
         2048, nullptr},
        {"24-bit picture with compression 1", replace_picture([](const fs::path& p) {
             Put(p, Bmp(4096, 4096, 24, 1, std::vector<uint8_t>(64, 0)));
         }),
         kStartUp, false,
         PictureLine(picture, std::string("a 24-bit BMP compressed by method 1") + kNotRead, 24),
         2048, nullptr},
        // Only the headers and pixel rows are read, whatever follows them.
        {"the background picture padded to 2 GiB", replace_picture([picture](const fs::path& p) {
             PutSparse(p, Contents(fs::path(KVIM_DATA_DIR) / picture.Path), uint64_t(2) << 30);
         }),
         kStartUp, true, "", 4096, nullptr},
        {"the 24-bit weapon picture padded to 4 GiB + 100 bytes",
         [](const fs::path& data) {
             const fs::path file = data / DataFiles::WeaponPic.Path;
             fs::remove(file);
             PutSparse(file, Contents(fs::path(KVIM_DATA_DIR) / DataFiles::WeaponPic.Path),
                       (uint64_t(4) << 30) + 100);
         },
         kStartUp, true, "", 4096, nullptr},
        {"FIFO in place of a sound",
         [fifo](const fs::path& data) {
             fs::remove(data / DataFiles::ShotSample0.Path);
             fifo(data / DataFiles::ShotSample0.Path);
         },
         kStartUp, true, SoundLine(DataFiles::ShotSample0, "the file cannot be opened", 12), 2048,
         nullptr},
        {"WAV without a data chunk",
         [](const fs::path& data) {
             fs::remove(data / DataFiles::ShotSample0.Path);
             std::vector<uint8_t> file = LowRateWave(22050, 0);
             file.resize(36);
             Put32(file, 4, 28);
             Put(data / DataFiles::ShotSample0.Path, file);
         },
         kStartUp, true, SoundLine(DataFiles::ShotSample0, "the file holds no sound data", 23),
         2048, nullptr},
        {"WAV cut after its data chunk's header",
         [](const fs::path& data) {
             fs::remove(data / DataFiles::ShotSample0.Path);
             std::vector<uint8_t> file = LowRateWave(22050, 8192);
             file.resize(44);
             Put(data / DataFiles::ShotSample0.Path, file);
         },
         kStartUp, true,
         SoundLine(DataFiles::ShotSample0,
                   "the file is cut short: it ends where its 8192 bytes of sound data should start",
                   14),
         2048, nullptr},
        {"304 KB WAV at 100 Hz in place of a piece of music",
         [](const fs::path& data) {
             fs::remove(data / DataFiles::MusicSample0.Path);
             Put(data / DataFiles::MusicSample0.Path, LowRateWave(100, 304 * 1024));
         },
         kStartUp, true, "", 4096, nullptr},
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
         kStartUp, true, "", 4096, nullptr},
        // Only the format and the sound are read, whatever other chunks hold.
        {"a 2 GiB - 1 byte WAV, 8 KB of sound and a junk chunk, as a piece of music",
         [](const fs::path& data) {
             fs::remove(data / DataFiles::MusicSample0.Path);
             SparseWaveWithJunk(data / DataFiles::MusicSample0.Path, (uint64_t(2) << 30) - 1);
         },
         kStartUp, true, "", 4096, nullptr},
        {"two of them",
         [](const fs::path& data) {
             for (const DataFile& f : {DataFiles::MusicSample0, DataFiles::MusicSample1}) {
                 fs::remove(data / f.Path);
                 SparseWaveWithJunk(data / f.Path, (uint64_t(2) << 30) - 1);
             }
         },
         kStartUp, true, "", 4096, nullptr},
        // Zeros read as empty chunks of 8 bytes each: half a billion of them.
        {"a WAV of 4 GiB, zeros after its RIFF header",
         [](const fs::path& data) {
             fs::remove(data / DataFiles::HitSample0.Path);
             std::vector<uint8_t> head = LowRateWave(22050, 0);
             head.resize(12);
             Put32(head, 4, 0xFFFFFFFF);
             PutSparse(data / DataFiles::HitSample0.Path, head, uint64_t(4) << 30);
         },
         kStartUp, true,
         SoundLine(DataFiles::HitSample0,
                   "its format and sound data are not within its first 1024 chunks, as far as "
                   "the game looks",
                   15),
         2048, nullptr},
        {"nine WAV files with 256 MiB of sound data each",
         [](const fs::path& data) {
             for (const DataFile& f : kSounds) {
                 fs::remove(data / f.Path);
                 SparseWave(data / f.Path, 256u << 20);
             }
         },
         kStartUp, true,
         [] {
             std::string lines;
             for (const DataFile& f : kSounds)
                 lines += SoundLine(f,
                                    "its 268435456 bytes of sound data are too large for the "
                                    "game (a sound may hold at most 8 MiB)",
                                    15);
             return lines;
         }(),
         2048, nullptr},
    };
}

// Links every data file in the folder to the generated one, so that any of them can be
// replaced.
void LinkData(const fs::path& data) {
    for (const DataFile& file : DataFiles::All) {
        fs::create_directories((data / file.Path).parent_path());
        fs::create_symlink(fs::path(KVIM_DATA_DIR) / file.Path, data / file.Path);
    }
}

class HostileData : public testing::Test {
protected:
    void SetUp() override {
        work_ = fs::temp_directory_path() / ("kvim-hostile-" + std::to_string(::getpid()));
        fs::remove_all(work_);
    }
    void TearDown() override { fs::remove_all(work_); }

    // A fresh folder of links to the data.
    fs::path FreshData() {
        fs::remove_all(work_);
        fs::path data = work_ / "data";
        fs::create_directories(data);
        LinkData(data);
        return data;
    }

    fs::path work_;
};

TEST_F(HostileData, EachCostsAtMostItsShare) {
    std::map<std::string, long> untouched_kb;
    for (const char* script : {kStartUp, kSaveScore}) {
        FreshData();
        Outcome out = RunHarness(work_, script);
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
        Outcome out = RunHarness(work_, c.script);
        std::printf("%-42s exit %d, peak %ld KB\n", c.name, out.status, out.peak_kb);
        ASSERT_NE(out.status, -1) << "killed by the hang guard";
        EXPECT_EQ(out.status == 0, c.starts) << out.status;
        EXPECT_EQ(out.err, c.err);
        EXPECT_LE(out.peak_kb, untouched_kb[c.script] + c.extra_kb);
        if (c.check) c.check(data);
    }
}

// The score file as the player meets it: what stands at Frags.frg, and what the game may do to
// it when Enter is pressed (or held) on the result screen.
struct ScoreCase {
    const char* name;
    std::function<void(const fs::path& data)> make;
    const char* script;
    std::string err;  // the whole of stderr
    std::function<void(const fs::path& data, const std::vector<uint8_t>& score)> check;
};

void Owner(const fs::path& path, uid_t uid) { ASSERT_EQ(::lchown(path.c_str(), uid, uid), 0); }

struct stat Stat(const fs::path& path) {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return st;
}

const std::vector<uint8_t> kOldScore = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};

// The old file with its first four bytes replaced by the score.
std::vector<uint8_t> ScoredOld(const std::vector<uint8_t>& score) {
    std::vector<uint8_t> bytes = kOldScore;
    std::copy(score.begin(), score.end(), bytes.begin());
    return bytes;
}

// A full disk: a small file system of its own (in this test's mount namespace) at the game's
// folder, holding the data's links and whatever `before` puts there, then filled up.
std::function<void(const fs::path&)> OnFullDisk(std::function<void(const fs::path&)> before) {
    return [before](const fs::path& data) {
        std::string options = "size=256k,mode=0755,uid=" + std::to_string(kPlayer) +
                              ",gid=" + std::to_string(kPlayer);
        ASSERT_EQ(::mount("tmpfs", data.c_str(), "tmpfs", 0, options.c_str()), 0);
        LinkData(data);
        before(data);
        int fd = ::open((data / "filler").c_str(), O_WRONLY | O_CREAT, 0644);
        ASSERT_GE(fd, 0);
        static const char page[4096] = {};
        while (::write(fd, page, sizeof page) > 0) {}
        ::close(fd);
    };
}

void LeaveFullDisk(const fs::path& data) { EXPECT_EQ(::umount2(data.c_str(), MNT_DETACH), 0); }

std::vector<ScoreCase> ScoreCases() {
    const std::string not_written = "kvim3: Frags.frg: the score was not written (";
    auto old_file = [](uid_t owner, fs::perms mode) {
        return [owner, mode](const fs::path& data) {
            Put(data / "Frags.frg", kOldScore);
            Owner(data / "Frags.frg", owner);
            fs::permissions(data / "Frags.frg", mode);
        };
    };
    const fs::perms rw_r_r = fs::perms::owner_read | fs::perms::owner_write |
                             fs::perms::group_read | fs::perms::others_read;
    return {
        {"read-only Frags.frg", old_file(kPlayer, fs::perms::owner_read), kSaveScore,
         not_written + "cannot be opened for writing: Permission denied)\n",
         [](const fs::path& data, const std::vector<uint8_t>&) {
             EXPECT_EQ(Contents(data / "Frags.frg"), kOldScore);
             EXPECT_EQ(Stat(data / "Frags.frg").st_mode & 07777, 0400u);
         }},
        {"writable Frags.frg in a read-only folder",
         [old_file, rw_r_r](const fs::path& data) {
             old_file(kPlayer, rw_r_r)(data);
             fs::permissions(
                 data, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                 fs::perm_options::remove);
         },
         kSaveScore, "",
         [](const fs::path& data, const std::vector<uint8_t>& score) {
             EXPECT_EQ(Contents(data / "Frags.frg"), ScoredOld(score));
         }},
        {"Frags.frg with a second name (hard link)",
         [old_file, rw_r_r](const fs::path& data) {
             old_file(kPlayer, rw_r_r)(data);
             fs::create_hard_link(data / "Frags.frg", data / "../keep.frg");
         },
         kSaveScore, "",
         [](const fs::path& data, const std::vector<uint8_t>& score) {
             EXPECT_EQ(Contents(data / "Frags.frg"), ScoredOld(score));
             EXPECT_EQ(Contents(data / "../keep.frg"), ScoredOld(score));
             EXPECT_EQ(fs::hard_link_count(data / "Frags.frg"), 2u);
         }},
        {"another user's file reached through a link",
         [](const fs::path& data) {
             fs::create_directories(data / "../theirs");
             Put(data / "../theirs/scores.frg", kOldScore);
             fs::permissions(data / "../theirs/scores.frg",
                             fs::perms::all & ~fs::perms::owner_exec & ~fs::perms::group_exec &
                                 ~fs::perms::others_exec);
             fs::create_symlink("../theirs/scores.frg", data / "Frags.frg");
         },
         kSaveScore, "",
         [](const fs::path& data, const std::vector<uint8_t>& score) {
             EXPECT_TRUE(fs::is_symlink(data / "Frags.frg"));
             EXPECT_EQ(Contents(data / "../theirs/scores.frg"), ScoredOld(score));
             EXPECT_EQ(Stat(data / "../theirs/scores.frg").st_uid, 0u) << "taken over";
             EXPECT_EQ(Stat(data / "../theirs/scores.frg").st_mode & 07777, 0666u);
         }},
        {"set-user-ID Frags.frg planted by another user", old_file(0, fs::perms(06777)), kSaveScore,
         "",
         [](const fs::path& data, const std::vector<uint8_t>& score) {
             struct stat st = Stat(data / "Frags.frg");
             EXPECT_EQ(Contents(data / "Frags.frg"), ScoredOld(score));
             EXPECT_EQ(st.st_uid, 0u) << "taken over";
             // The system drops the set-ID bits when another user writes the file; the
             // permissions stay.
             EXPECT_EQ(st.st_mode & 0777, 0777u);
             EXPECT_FALSE(st.st_uid == kPlayer && (st.st_mode & 06000)) << std::oct << st.st_mode;
         }},
        {"sparse 4 GiB Frags.frg, Enter held for 10 s",
         [](const fs::path& data) {
             Put(data / "Frags.frg", {});
             Owner(data / "Frags.frg", kPlayer);
             fs::resize_file(data / "Frags.frg", uint64_t(4) << 30);
         },
         kHoldEnter, "",
         [](const fs::path& data, const std::vector<uint8_t>& score) {
             struct stat st = Stat(data / "Frags.frg");
             EXPECT_EQ(uint64_t(st.st_size), uint64_t(4) << 30);
             EXPECT_LT(int64_t(st.st_blocks) * 512, 1 << 20) << "filled in on disk";
             std::ifstream in(data / "Frags.frg", std::ios::binary);
             std::vector<uint8_t> head(4);
             in.read(reinterpret_cast<char*>(head.data()), 4);
             EXPECT_EQ(head, score);
         }},
        {"new Frags.frg on a full disk", OnFullDisk([](const fs::path&) {}), kSaveScore,
         not_written + "cannot write: No space left on device)\n",
         [](const fs::path& data, const std::vector<uint8_t>&) {
             EXPECT_FALSE(fs::exists(data / "Frags.frg")) << "a cut score file left";
             LeaveFullDisk(data);
         }},
        {"Frags.frg on a full disk", OnFullDisk(old_file(kPlayer, rw_r_r)), kSaveScore, "",
         [](const fs::path& data, const std::vector<uint8_t>& score) {
             EXPECT_EQ(Contents(data / "Frags.frg"), ScoredOld(score));
             LeaveFullDisk(data);
         }},
        {"Frags.frg of holes only on a full disk", OnFullDisk([](const fs::path& data) {
             Put(data / "Frags.frg", {});
             Owner(data / "Frags.frg", kPlayer);
             fs::resize_file(data / "Frags.frg", 10);
         }),
         kSaveScore, not_written + "cannot write: No space left on device)\n",
         [](const fs::path& data, const std::vector<uint8_t>&) {
             EXPECT_EQ(Contents(data / "Frags.frg"), std::vector<uint8_t>(10, 0));
             LeaveFullDisk(data);
         }},
        {"FIFO named Frags.frg",
         [](const fs::path& data) {
             ASSERT_EQ(::mkfifo((data / "Frags.frg").c_str(), 0644), 0);
             Owner(data / "Frags.frg", kPlayer);
         },
         kSaveScore, not_written + "cannot be opened for writing: not a regular file)\n",
         [](const fs::path& data, const std::vector<uint8_t>&) {
             EXPECT_TRUE(fs::is_fifo(data / "Frags.frg"));
         }},
        {"Frags.frg linked to a file not made yet in another folder",
         [](const fs::path& data) {
             fs::create_directories(data / "../scores");
             Owner(data / "../scores", kPlayer);
             fs::create_symlink("../scores/mine.frg", data / "Frags.frg");
         },
         kSaveScore, "",
         [](const fs::path& data, const std::vector<uint8_t>& score) {
             EXPECT_TRUE(fs::is_symlink(data / "Frags.frg"));
             EXPECT_EQ(Contents(data / "../scores/mine.frg"), score);
         }},
    };
}

TEST_F(HostileData, TheScoreFileIsWrittenInPlaceAndStaysThePlayers) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root: to make files of other users, to run the game as an "
                        "unprivileged player and to mount a small full file system";
    // Mounts made here go away with this process.
    ASSERT_EQ(::unshare(CLONE_NEWNS), 0);
    ASSERT_EQ(::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr), 0);

    std::map<std::string, long> untouched_kb;
    std::vector<uint8_t> score;
    for (const char* script : {kSaveScore, kHoldEnter}) {
        fs::path data = FreshData();
        Owner(data, kPlayer);
        Outcome out = RunHarness(work_, script, /*as_player=*/true);
        ASSERT_EQ(out.status, 0) << out.err;
        ASSERT_EQ(out.err, "");
        untouched_kb[script] = out.peak_kb;
        score = Contents(data / "Frags.frg");
        ASSERT_EQ(score.size(), 4u);
        EXPECT_EQ(Stat(data / "Frags.frg").st_uid, kPlayer);
    }
    for (const ScoreCase& c : ScoreCases()) {
        SCOPED_TRACE(c.name);
        fs::path data = FreshData();
        Owner(data, kPlayer);
        c.make(data);
        Outcome out = RunHarness(work_, c.script, /*as_player=*/true);
        std::printf("%-58s exit %d, peak %ld KB\n", c.name, out.status, out.peak_kb);
        ASSERT_NE(out.status, -1) << "killed by the hang guard";
        EXPECT_EQ(out.status, 0);
        EXPECT_EQ(out.err, c.err);
        EXPECT_LE(out.peak_kb, untouched_kb[c.script] + 2048);
        c.check(data, score);
    }
}

}  // namespace
