/*
 * Pairs each output path with a function that makes the file's bytes, then runs those functions in
 * parallel and writes the results in list order. Building the list makes no picture or sound; that
 * work starts in WriteAssets. A failure stops the writing but leaves the files already written in
 * place.
 */
#include "asset_set.h"

#include <fstream>
#include <future>
#include <system_error>

#include "bmp_writer.h"
#include "game/data_files.h"
#include "pictures.h"
#include "sounds.h"

namespace assetgen {

namespace {
// Captures the maker and its index by value, so the returned function stays valid after this call
// and synthesizes the sound only when it is run.
std::function<std::vector<uint8_t>()> Wav(Sound (*make)(int), int i) {
    return [make, i] {
        const Sound s = make(i);
        return EncodeWav(s.format, s.samples);
    };
}
}  // namespace

std::vector<Asset> AssetSet() {
    return {
        {DataFiles::CursorPic.Path, [] { return EncodeBmp8(MakeCrosshair()); }},
        {DataFiles::PanelPic.Path, [] { return EncodeBmp8(MakePanel()); }},
        {DataFiles::BackgroundPic.Path, [] { return EncodeBmpRle8(MakeBackground()); }},
        {DataFiles::WeaponPic.Path, [] { return EncodeBmp24(MakeWeapons()); }},
        {DataFiles::FacesPic.Path, [] { return EncodeBmp8(MakeFaces()); }},
        {DataFiles::BloodPic.Path, [] { return EncodeBmp8(MakeBlood()); }},
        {DataFiles::ShotSample0.Path, Wav(MakeShot, 0)},
        {DataFiles::ShotSample1.Path, Wav(MakeShot, 1)},
        {DataFiles::ShotSample2.Path, Wav(MakeShot, 2)},
        {DataFiles::MusicSample0.Path, Wav(MakeMusic, 0)},
        {DataFiles::MusicSample1.Path, Wav(MakeMusic, 1)},
        {DataFiles::MusicSample2.Path, Wav(MakeMusic, 2)},
        {DataFiles::HitSample0.Path, Wav(MakeHit, 0)},
        {DataFiles::HitSample1.Path, Wav(MakeHit, 1)},
        {DataFiles::HitSample2.Path, Wav(MakeHit, 2)},
    };
}

bool WriteAssets(const std::filesystem::path& folder, std::string* error) {
    // Each asset depends on nothing but its own code, so they are made side by side; the
    // bytes are the same in any order.
    const std::vector<Asset> assets = AssetSet();
    // Futures from std::async wait in their destructors, so an early return below still blocks
    // until the remaining encoders have finished.
    std::vector<std::future<std::vector<uint8_t>>> made;
    for (const Asset& asset : assets) made.push_back(std::async(std::launch::async, asset.encode));
    for (size_t i = 0; i < assets.size(); ++i) {
        const Asset& asset = assets[i];
        const std::filesystem::path file = folder / asset.path;
        std::error_code ec;
        // A folder that already exists is not an error here.
        std::filesystem::create_directories(file.parent_path(), ec);
        if (ec) {
            *error = "cannot create folder " + file.parent_path().string() + ": " + ec.message();
            return false;
        }
        // Waits for this asset alone, and rethrows here anything its encoder threw.
        const std::vector<uint8_t> bytes = made[i].get();
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        // Closing before the test flushes the buffer, so a write that fails only at that point, as
        // on a full disk, is still reported.
        out.close();
        if (!out) {
            *error = "cannot write " + file.string();
            return false;
        }
    }
    return true;
}

}  // namespace assetgen
