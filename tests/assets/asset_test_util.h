#pragma once
// Helpers shared by the asset tests: reading files, little-endian fields, running tools.
#include <sys/wait.h>
#include <unistd.h>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace asset_test {

inline std::filesystem::path DataDir() { return KVIM_DATA_DIR; }
inline std::filesystem::path Generator() {
    return KVIM_BINARY_DIR "/tools/assetgen/kvim3-assetgen";
}

inline std::vector<uint8_t> ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

inline uint32_t Le16(const std::vector<uint8_t>& b, size_t at) {
    return b.at(at) | b.at(at + 1) << 8;
}
inline uint32_t Le32(const std::vector<uint8_t>& b, size_t at) {
    return Le16(b, at) | Le16(b, at + 2) << 16;
}

// Runs a shell command; returns its standard output and sets `status` to its exit status.
inline std::vector<uint8_t> Run(const std::string& command, int* status) {
    std::vector<uint8_t> out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        *status = -1;
        return out;
    }
    char buffer[65536];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        out.insert(out.end(), buffer, buffer + n);
    const int raw = pclose(pipe);
    *status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return out;
}

// The picture as ImageMagick decodes it: 8-bit red, green, blue per pixel, top row first.
inline std::vector<uint8_t> DecodeWithImageMagick(const std::filesystem::path& bmp, int* status) {
    return Run("convert '" + bmp.string() + "' -depth 8 rgb:- 2>/dev/null", status);
}

// A fresh empty folder under the system's temp folder.
inline std::filesystem::path TempFolder(const std::string& name) {
    const auto dir = std::filesystem::temp_directory_path() /
                     ("kvim_assets_" + name + "_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

}  // namespace asset_test
