#pragma once
// The full list of generated files, as the game finds them relative to its run folder.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace assetgen {

struct Asset {
    std::string path;  // relative, '/' separated
    std::function<std::vector<uint8_t>()> encode;
};

std::vector<Asset> AssetSet();

// Writes every asset under `folder`, creating the sub-folders. On failure returns false
// with a message naming the file at fault.
bool WriteAssets(const std::filesystem::path& folder, std::string* error);

}  // namespace assetgen
