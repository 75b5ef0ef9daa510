// Decoding checked against an independent decoder: ImageMagick writes 8-bit, RLE8 and 24-bit
// BMP files and decodes them to raw RGB; our 5-6-5 pixels must equal its pixels truncated to
// 5-6-5. The shared corpus of real files from other projects is held to its verdicts.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "graphics_fixture.h"
#include "guarded_buffer.h"

using namespace gfxtest;
namespace fs = std::filesystem;

namespace {

// Pictures are decoded twice, by the engine through Load and by ImageMagick through Reference565,
// and the two pixel lists are compared. RunCommand does the outside work: it collects a shell
// command's output and reports success if the command exits with status zero. One test has
// ImageMagick write the files first and checks their headers; the other takes files and verdicts
// from a manifest. Both are skipped where the convert program is missing.
std::string RunCommand(const std::string& command, bool& ok) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    ok = pipe != nullptr;
    if (!pipe) return out;
    char chunk[65536];
    // The output is appended by length, so zero bytes in raw pixel data are kept.
    size_t got;
    while ((got = fread(chunk, 1, sizeof(chunk), pipe)) > 0) out.append(chunk, got);
    ok = pclose(pipe) == 0;
    return out;
}

// A file that cannot be opened gives an empty list, not an error.
std::vector<uint8_t> ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

bool HaveImageMagick() {
    bool ok;
    RunCommand("convert -version >/dev/null 2>&1", ok);
    return ok;
}

// ImageMagick's decode, truncated to 5-6-5.
std::vector<uint32_t> Reference565(const fs::path& file) {
    bool ok;
    // The rgb: format has no header, just three bytes per pixel, row by row from the top.
    std::string rgb = RunCommand("convert '" + file.string() + "' -depth 8 rgb:- 2>/dev/null", ok);
    std::vector<uint32_t> out;
    // An empty list tells the caller that ImageMagick could not decode the file.
    if (!ok) return out;
    for (size_t i = 0; i + 2 < rgb.size(); i += 3)
        out.push_back(Rgb565(uint8_t(rgb[i]), uint8_t(rgb[i + 1]), uint8_t(rgb[i + 2])));
    return out;
}

class ImageMagickTest : public DisplayTest {
protected:
    void SetUp() override {
        DisplayTest::SetUp();
        // The skip leaves SetUp before the folder is named, yet TearDown still runs, which is why
        // it tests for an empty path.
        if (!HaveImageMagick()) GTEST_SKIP() << "ImageMagick's convert is not installed";
        // The process id keeps test processes running at the same time out of each other's files.
        folder = fs::temp_directory_path() / ("kvim_im_" + std::to_string(getpid()));
        fs::create_directories(folder);
        Open();
    }
    void TearDown() override {
        if (!folder.empty()) fs::remove_all(folder);
    }

    // Loads the file as the game does and returns its pixels, or an empty list with the code.
    std::vector<uint32_t> Load(const fs::path& file, EngineResult& result) {
        GuardedBuffer buffer(ReadFile(file));
        // The surface is not created beforehand: the loader makes it to fit the picture.
        NDX_Surface surface;
        result = surface.LoadBitmapFromMemory(screen.get(), 1, buffer.data(), buffer.size(), 0, 0,
                                              false);
        if (result != 0 || !surface.DDSurface) return {};
        return AllPixels(surface);
    }

    fs::path folder;
};

}  // namespace

TEST_F(ImageMagickTest, OurPixelsMatchItsDecodeForEachEncoding) {
    // The odd sizes exercise row padding: 65 one-byte pixels are padded to 68, and 63 three-byte
    // pixels, 189 bytes, to 192. The gradient runs from top to bottom, so its rows give long RLE8
    // runs. BMP3 asks for the plain 40-byte info header.
    struct Case {
        const char* name;
        const char* source;  // ImageMagick options making the picture
        const char* options;
        uint16_t bits;
        uint32_t compression;
    } cases[] = {
        {"pal8", "rose:", "-colors 200 -type Palette -compress None BMP3:", 8, 0},
        {"pal8-odd", "rose: -crop 65x33+3+5 +repage",
         "-colors 256 -type Palette -compress None BMP3:", 8, 0},
        {"rle8", "rose:", "-colors 200 -type Palette -compress RLE BMP3:", 8, 1},
        {"rle8-odd", "rose: -crop 63x17+1+1 +repage",
         "-colors 64 -type Palette -compress RLE BMP3:", 8, 1},
        {"rle8-runs", "-size 93x41 gradient:red-blue",
         "-colors 16 -type Palette -compress RLE BMP3:", 8, 1},
        {"rgb24", "rose:", "-type TrueColor BMP3:", 24, 0},
        {"rgb24-odd", "rose: -crop 63x17+2+2 +repage", "-type TrueColor BMP3:", 24, 0},
    };
    for (const Case& c : cases) {
        fs::path file = folder / (std::string(c.name) + ".bmp");
        bool ok;
        // The options end in "BMP3:", and the quoted path follows without a space so that the
        // shell joins both into one argument.
        RunCommand(std::string("convert ") + c.source + " " + c.options + "'" + file.string() + "'",
                   ok);
        ASSERT_TRUE(ok) << c.name;
        std::vector<uint8_t> bytes = ReadFile(file);
        ASSERT_GE(bytes.size(), 54u);
        // ImageMagick may pick another encoding than the one asked for, and the comparison would
        // then test the wrong decoder path. Bytes 28 and 29 hold the bits per pixel, byte 30 the
        // low byte of the compression.
        ASSERT_EQ(bytes[28] | bytes[29] << 8, c.bits) << c.name << ": not the encoding meant";
        ASSERT_EQ(uint32_t(bytes[30]), c.compression) << c.name;
        EngineResult result;
        std::vector<uint32_t> ours = Load(file, result);
        ASSERT_EQ(result, 0) << c.name;
        std::vector<uint32_t> reference = Reference565(file);
        ASSERT_FALSE(reference.empty()) << c.name;
        EXPECT_EQ(ours, reference) << c.name;
    }
}

TEST_F(ImageMagickTest, CorpusFilesLoadAsTheirVerdictsSay) {
    fs::path corpora = fs::path(KVIM_SOURCE_DIR) / ".." / "shared" / "corpora";
    std::ifstream manifest(corpora / "MANIFEST.tsv");
    if (!manifest) GTEST_SKIP() << "no corpus at " << corpora;
    int good = 0, other = 0;
    std::string line;
    while (std::getline(manifest, line)) {
        // Comments, blank lines and entries that do not begin with "bmp/" are passed over.
        if (line.empty() || line[0] == '#' || line.rfind("bmp/", 0) != 0) continue;
        std::istringstream fields(line);
        std::string name, verdict;
        std::getline(fields, name, '\t');
        std::getline(fields, verdict, '\t');
        fs::path file = corpora / name;
        // Every file loads from data that end at an inaccessible page.
        EngineResult result;
        std::vector<uint32_t> ours = Load(file, result);
        if (verdict == "good") {
            ++good;
            EXPECT_EQ(result, 0) << name;
            EXPECT_EQ(ours, Reference565(file)) << name;
        } else {
            ++other;
            // For the other verdicts, loading and refusing are both accepted, as long as the code
            // is a known one.
            EXPECT_TRUE(result == 0 || result == SurfaceResult::NotABmp ||
                        result == LoadResult::FileCut || result == LoadResult::FileTooLarge)
                << name << ": " << result;
        }
    }
    // Without these counts, a manifest with no matching lines would pass unnoticed.
    EXPECT_GT(good, 0) << "the manifest lists no good BMP files";
    EXPECT_GT(other, 0);
}
