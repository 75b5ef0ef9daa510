// The asset generator in a Web Worker (kvim3-data.js): the page starts a few of these at its
// first visit and has each make files side by side, as the desktop's generator uses threads.
// The files the page ships instead are only named here. The worker's script (data_worker.js)
// calls these.
#include <emscripten.h>

#include <cstdint>
#include <vector>

#include "asset_set.h"
#include "shipped_data.h"

namespace {
const std::vector<assetgen::Asset>& Assets() {
    static const std::vector<assetgen::Asset> assets = assetgen::AssetSet();
    return assets;
}

std::vector<uint8_t> made;  // the last file made, until the next is asked for
}  // namespace

extern "C" {
EMSCRIPTEN_KEEPALIVE int kvim_asset_count() { return int(Assets().size()); }

// The file's path relative to the game's folder, '/' separated.
EMSCRIPTEN_KEEPALIVE const char* kvim_asset_path(int index) {
    return Assets()[size_t(index)].path.c_str();
}

// True for a file the page ships in its site's kvim_shipped_folder(), rather than makes.
EMSCRIPTEN_KEEPALIVE bool kvim_asset_shipped(int index) {
    return ShippedWithPage(Assets()[size_t(index)].path);
}

EMSCRIPTEN_KEEPALIVE const char* kvim_shipped_folder() { return kShippedFolder; }

// Makes the file; its bytes are then at kvim_asset_bytes(). Returns their count.
EMSCRIPTEN_KEEPALIVE int kvim_make_asset(int index) {
    made = Assets()[size_t(index)].encode();
    return int(made.size());
}

EMSCRIPTEN_KEEPALIVE const uint8_t* kvim_asset_bytes() { return made.data(); }
}
