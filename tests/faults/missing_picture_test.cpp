// A picture that is missing or damaged stops the start-up: the error dialog, one line on stderr
// naming the file and the cause, and a failing exit status; no frame is shown.
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "game/data_files.h"
#include "platform/host/host_relay.h"
#include "tests/support/game_run.h"

namespace fs = std::filesystem;

namespace {

// The null host, with the dialogs it was asked to show kept.
class DialogHost final : public platform::HostRelay {
public:
    DialogHost() : HostRelay(platform::DefaultNullHost()) {}
    // Joins caption and text into one string, so that comparing the whole list checks both parts
    // and the number of dialogs at once.
    void ShowMessage(const char* text, const char* caption) override {
        dialogs.push_back(std::string(caption) + "|" + text);
    }

    std::vector<std::string> dialogs;
};

// One way to spoil a good picture. Each case applies exactly one of them to an otherwise intact
// file, so the reported cause can only come from that damage.
enum class Damage {
    Missing,
    CutInHeaders,
    CutInRows,
    NotABmp,
    FourBitsPerPixel,
    TopDown,
    InfoHeaderOf124Bytes,
    TooLarge
};

struct PictureCase {
    DataFile file;
    Damage damage;
    std::string cause;  // the stderr line after the file's path, with the code
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// PictureCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const PictureCase& c, std::ostream* os) {
    *os << c.file.Path << " (" << c.cause << ")";
}

// Writes the value lowest byte first, as BMP headers store numbers: 124 becomes 7C 00 00 00. The
// cast to unsigned lets a negative height shift as its two's complement, so -40 becomes D8 FF FF
// FF. The caller makes sure that four bytes exist from `at` on.
void Put32(std::vector<uint8_t>& bytes, size_t at, int32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = uint8_t(uint32_t(value) >> (8 * i));
}

const char* const kRead =
    ", which the game does not read (it reads 8-bit BMP pictures stored plain or as RLE8 and "
    "24-bit ones stored plain, bottom row first, with a 40-byte info header)";

// A file that cannot be opened gives an empty vector, which the size check in the test then
// catches.
std::vector<uint8_t> Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

class BrokenPicture : public GameRun, public testing::WithParamInterface<PictureCase> {};

TEST_P(BrokenPicture, StopsStartUpWithTheDialogAndTheFileNamed) {
    const PictureCase& c = GetParam();
    fs::path file = dir_ / c.file.Path;
    // Replace the linked folder or file (on Windows a copy of hard links) by a copy that can be
    // damaged.
    fs::path linked = *fs::path(c.file.Path).begin();
    // On a symbolic link this removes the link alone and leaves its target. Without the private
    // copy made next, the damage would reach the shared data that other tests read.
    fs::remove_all(dir_ / linked);
    fs::copy(fs::path(KVIM_DATA_DIR) / linked, dir_ / linked, fs::copy_options::recursive);
    std::vector<uint8_t> bytes = Bytes(file);
    // The file header takes 14 bytes and the info header 40, so more than 54 bytes means that
    // every offset patched below exists and at least one pixel byte follows.
    ASSERT_GT(bytes.size(), 54u);
    // For Missing this is the whole damage; the other cases write a new file under the same name.
    fs::remove(file);
    if (c.damage != Damage::Missing) {
        int32_t height = 0;
        // The height sits at offset 22, which is not aligned for a 32-bit read through a pointer,
        // hence the copy.
        std::memcpy(&height, bytes.data() + 22, 4);
        if (c.damage == Damage::CutInHeaders) bytes.resize(40);
        // One byte less is the smallest possible cut: 40 rows of 704 bytes need 28160, and 28159
        // remain.
        if (c.damage == Damage::CutInRows) bytes.pop_back();
        if (c.damage == Damage::NotABmp) bytes[0] = 'P';
        if (c.damage == Damage::FourBitsPerPixel) bytes[28] = 4;
        if (c.damage == Damage::TopDown) Put32(bytes, 22, -height);
        // Only the size field changes and no byte moves, so the picture must be refused on the
        // stated header size alone.
        if (c.damage == Damage::InfoHeaderOf124Bytes) Put32(bytes, 14, 124);
        // A side of 65535 is still allowed, but 640 x 65535 is about 41.9 million pixels, so the
        // limit on the area is what refuses it. The file keeps its old length, so this cause must
        // be reported ahead of the missing rows.
        if (c.damage == Damage::TooLarge) Put32(bytes, 22, 65535);
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }

    DialogHost host;
    platform::SetHost(&host);
    testing::internal::CaptureStderr();
    int status = Run("1000 end\n");
    std::string err = testing::internal::GetCapturedStderr();
    // The host is a local object, so it is unregistered before it goes out of scope.
    platform::SetHost(nullptr);

    EXPECT_NE(status, 0);
    EXPECT_TRUE(frames_.empty());
    EXPECT_EQ(host.dialogs, std::vector<std::string>{"Error|Error init application"});
    // The path as the player finds the file on this system.
    std::string line = std::string("kvim3: ") + c.file.Path + ": " + c.cause + "\n";
    // Searching backwards from position 0 can match only at the very start, so this tests that the
    // output begins with the line.
    EXPECT_EQ(err.rfind(line, 0), 0u) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 2) << err;  // that line and the dialog's
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, BrokenPicture,
    testing::Values(
        PictureCase{DataFiles::CursorPic, Damage::Missing, "the file cannot be opened (code 12)"},
        PictureCase{DataFiles::PanelPic, Damage::Missing, "the file cannot be opened (code 12)"},
        PictureCase{DataFiles::BackgroundPic, Damage::Missing,
                    "the file cannot be opened (code 12)"},
        PictureCase{DataFiles::WeaponPic, Damage::Missing, "the file cannot be opened (code 12)"},
        PictureCase{DataFiles::FacesPic, Damage::Missing, "the file cannot be opened (code 12)"},
        PictureCase{DataFiles::BloodPic, Damage::Missing, "the file cannot be opened (code 12)"},
        PictureCase{DataFiles::BackgroundPic, Damage::CutInHeaders,
                    "the file is cut short: it ends at byte 40, inside its headers (code 14)"},
        // 704 x 40, 8 bits: 40 rows of 704 bytes.
        PictureCase{DataFiles::PanelPic, Damage::CutInRows,
                    "the file is cut short: its pixel rows take 28160 bytes, it holds 28159 "
                    "(code 14)"},
        PictureCase{DataFiles::FacesPic, Damage::NotABmp, "not a BMP picture (code 24)"},
        PictureCase{DataFiles::PanelPic, Damage::FourBitsPerPixel,
                    std::string("a 4-bit BMP") + kRead + " (code 24)"},
        PictureCase{DataFiles::WeaponPic, Damage::TopDown,
                    std::string("a top-down BMP (top row stored first)") + kRead + " (code 24)"},
        PictureCase{DataFiles::BloodPic, Damage::InfoHeaderOf124Bytes,
                    std::string("a BMP with a 124-byte info header") + kRead + " (code 24)"},
        // 640 x 65535.
        PictureCase{DataFiles::BackgroundPic, Damage::TooLarge,
                    "a picture of 640 x 65535 pixels, too large for the game (at most 4 "
                    "megapixels, 65535 pixels a side) (code 15)"}),
    [](const testing::TestParamInfo<PictureCase>& info) {
        // Test names must be unique and may hold only letters, digits and underscores. The index
        // separates cases that damage the same picture: a path a/b.bmp at index 3 gives 3_a_b_bmp.
        std::string name = std::to_string(info.index) + "_";
        for (const char* p = info.param.file.Path; *p; ++p)
            name += std::isalnum(uint8_t(*p)) ? *p : '_';
        return name;
    });

}  // namespace
