// The shared corpus of BMP files made by other projects, loaded every way the loader decodes:
// on 16-bit and 8-bit displays (with and without palette matching), in place and at positions
// that go through the temporary surface, from data that end at an inaccessible page. Files
// whose headers put them outside what the loader reads are refused as no BMP; no file makes the
// loader write outside the picture's rectangle.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/graphics/graphics_fixture.h"
#include "tests/graphics/guarded_buffer.h"

namespace fs = std::filesystem;
using namespace gfxtest;

namespace {

// The receiving surface: larger than most corpus pictures, smaller than some.
constexpr int kWidth = 200, kHeight = 150;

struct CorpusBmp {
    std::string name;
    std::string verdict;
    std::string notes;
};

std::vector<CorpusBmp> Manifest(const fs::path& root) {
    std::vector<CorpusBmp> files;
    std::ifstream manifest(root / "MANIFEST.tsv");
    std::string line;
    while (std::getline(manifest, line)) {
        if (line.rfind("bmp/", 0) != 0) continue;
        std::istringstream fields(line);
        CorpusBmp f;
        std::string source, licence;
        std::getline(fields, f.name, '\t');
        std::getline(fields, f.verdict, '\t');
        std::getline(fields, source, '\t');
        std::getline(fields, licence, '\t');
        std::getline(fields, f.notes, '\t');
        files.push_back(f);
    }
    return files;
}

// The number after `key` in the manifest's measured header fields, if it is there.
bool Field(const std::string& notes, const std::string& key, long long& out) {
    size_t at = notes.find(" " + key);
    if (at == std::string::npos) return false;
    out = std::strtoll(notes.c_str() + at + 1 + key.size(), nullptr, 10);
    return true;
}

// From the manifest's measured header fields: a layout the loader does not read (another info
// header size, bits per pixel other than 8 and 24, a top-down or empty picture).
bool OutsideTheSubset(const std::string& notes) {
    long long value;
    if (Field(notes, "hdr=", value) && value != 40) return true;
    if (Field(notes, "bpp=", value) && value != 8 && value != 24) return true;
    // The size follows the header size: "hdr=40 127x-64".
    size_t at = notes.find("hdr=40 ");
    if (at != std::string::npos) {
        char* end = nullptr;
        long long width = std::strtoll(notes.c_str() + at + 7, &end, 10);
        long long height = *end == 'x' ? std::strtoll(end + 1, nullptr, 10) : 1;
        if (width <= 0 || height <= 0) return true;
    }
    return false;
}

std::vector<uint8_t> ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

TEST(BmpCorpus, EveryFileLoadsEveryWayWithinItsRectangleOrIsRefused) {
    fs::path root = fs::path(KVIM_SOURCE_DIR) / ".." / "shared" / "corpora";
    std::vector<CorpusBmp> files = Manifest(root);
    if (files.empty()) GTEST_SKIP() << "no corpus at " << root;
    NDX_Palette palette;
    palette.Entries = new PALETTEENTRY[256];
    for (int i = 0; i < 256; ++i)
        palette.Entries[i] = {uint8_t(i), uint8_t(255 - i), uint8_t(i * 3), 0};
    int refused = 0;
    for (int bits : {16, 8}) {
        platform::ddraw::ResetDevice();
        NDX_Screen screen;
        ASSERT_EQ(screen.CreateDirectDraw(), 0);
        ASSERT_EQ(screen.CreateDisplay(0, FakeWindow(), kWidth, kHeight, bits), 0);
        const uint32_t sentinel = bits == 8 ? 0xA5 : 0xBEEF;
        struct Place {
            int32_t x, y;
            bool matching;
        } places[] = {
            {0, 0, false}, {7, 5, true}, {kWidth - 40, kHeight - 30, false}, {-20, -9, true}};
        for (const CorpusBmp& f : files) {
            std::vector<uint8_t> bytes = ReadAll(root / f.name);
            ASSERT_FALSE(bytes.empty()) << f.name;
            GuardedBuffer data(bytes);
            bool outside = OutsideTheSubset(f.notes);
            refused += outside;
            for (const Place& p : places) {
                SCOPED_TRACE(f.name + " (" + f.verdict + ") on " + std::to_string(bits) +
                             " bits at " + std::to_string(p.x) + "," + std::to_string(p.y));
                NDX_Surface surface;
                ASSERT_EQ(surface.Create(&screen, 3, kWidth, kHeight), 0);
                ASSERT_EQ(surface.Fill(sentinel), 0);
                if (p.matching) surface.Palette = &palette;
                EngineResult result = surface.LoadBitmapFromMemory(
                    &screen, 3, data.data(), data.size(), p.x, p.y, p.matching);
                surface.Palette = nullptr;
                if (f.verdict == "good") {
                    EXPECT_EQ(result, 0);
                } else if (outside) {
                    EXPECT_EQ(result, SurfaceResult::NotABmp);
                } else {
                    EXPECT_TRUE(result == 0 || result == SurfaceResult::NotABmp ||
                                result == LoadResult::FileCut || result == LoadResult::FileTooLarge)
                        << result;
                }
                int32_t w = 0, h = 0;
                if (result == 0) {
                    std::memcpy(&w, bytes.data() + 18, 4);
                    std::memcpy(&h, bytes.data() + 22, 4);
                }
                std::vector<uint32_t> pixels = AllPixels(surface);
                for (int y = 0; y < kHeight; ++y)
                    for (int x = 0; x < kWidth; ++x) {
                        bool inside =
                            x >= p.x && x < int64_t(p.x) + w && y >= p.y && y < int64_t(p.y) + h;
                        if (!inside) {
                            ASSERT_EQ(pixels[size_t(y) * kWidth + x], sentinel) << x << "," << y;
                        }
                    }
            }
        }
    }
    EXPECT_GT(refused, 0) << "the manifest names no file outside the subset";
}

}  // namespace
