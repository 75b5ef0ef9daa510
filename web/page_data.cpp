#include "page_data.h"

#include <fstream>
#include <iterator>
#include <system_error>

#include "asset_set.h"

namespace {
// Written last: a folder with it holds every file of this generator.
constexpr const char* kStampFile = ".data-stamp";

bool HasStamp() {
    std::ifstream in(kStampFile);
    std::string stamp((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return stamp == KVIM_ASSETGEN_STAMP;
}

bool WriteFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes,
               std::string& error) {
    std::error_code ec;
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    out.close();
    if (!out) error = "cannot write " + path.string() + " in the page's stored folder";
    return bool(out);
}
}  // namespace

bool MakePageData(const std::function<void(const std::string& path)>& progress,
                  std::string& error) {
    if (HasStamp()) return true;
    // One after another: the page has one thread, and the progress shows between files.
    for (const assetgen::Asset& asset : assetgen::AssetSet()) {
        progress(asset.path);
        if (!WriteFile(asset.path, asset.encode(), error)) return false;
    }
    const std::string stamp = KVIM_ASSETGEN_STAMP;
    return WriteFile(kStampFile, std::vector<uint8_t>(stamp.begin(), stamp.end()), error);
}
