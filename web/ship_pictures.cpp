// kvim3-ship-pictures SITE_FOLDER, run by the build under node: writes the generated files
// the page ships (pictures) into SITE_FOLDER/data, made by the same WebAssembly generator as
// the page's own files, so they match them.
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "asset_set.h"
#include "shipped_data.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: kvim3-ship-pictures SITE_FOLDER\n");
        return 2;
    }
    for (const assetgen::Asset& asset : assetgen::AssetSet()) {
        if (!ShippedWithPage(asset.path)) continue;
        const std::filesystem::path file =
            std::filesystem::path(argv[1]) / kShippedFolder / asset.path;
        std::error_code ec;
        std::filesystem::create_directories(file.parent_path(), ec);
        const std::vector<uint8_t> bytes = asset.encode();
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        out.close();
        if (!out) {
            std::fprintf(stderr, "kvim3-ship-pictures: cannot write %s\n", file.c_str());
            return 1;
        }
    }
    return 0;
}
