#include "asset_set.h"

#include <fstream>
#include <future>
#include <system_error>

#include "bmp_writer.h"
#include "pictures.h"
#include "sounds.h"

namespace assetgen {

namespace {
std::function<std::vector<uint8_t>()> Wav(Sound (*make)(int), int i) {
  return [make, i] {
    const Sound s = make(i);
    return EncodeWav(s.format, s.samples);
  };
}
}  // namespace

std::vector<Asset> AssetSet() {
  return {
      {"gfx/cur.bmp", [] { return EncodeBmp8(MakeCrosshair()); }},
      {"gfx/niz.bmp", [] { return EncodeBmp8(MakePanel()); }},
      {"gfx/fon.bmp", [] { return EncodeBmpRle8(MakeBackground()); }},
      {"gfx/bah.bmp", [] { return EncodeBmp24(MakeWeapons()); }},
      {"kvim.bmp", [] { return EncodeBmp8(MakeFaces()); }},
      {"gfx/blood.bmp", [] { return EncodeBmp8(MakeBlood()); }},
      {"sfx/bah/bah0.wav", Wav(MakeShot, 0)},
      {"sfx/bah/bah1.wav", Wav(MakeShot, 1)},
      {"sfx/bah/bah2.wav", Wav(MakeShot, 2)},
      {"sfx/mus/mus0.wav", Wav(MakeMusic, 0)},
      {"sfx/mus/mus1.wav", Wav(MakeMusic, 1)},
      {"sfx/mus/mus2.wav", Wav(MakeMusic, 2)},
      {"sfx/Die/Die0.wav", Wav(MakeHit, 0)},
      {"sfx/Die/Die1.wav", Wav(MakeHit, 1)},
      {"sfx/Die/Die2.wav", Wav(MakeHit, 2)},
  };
}

bool WriteAssets(const std::filesystem::path& folder, std::string* error) {
  // Each asset depends on nothing but its own code, so they are made side by side; the
  // bytes are the same in any order.
  const std::vector<Asset> assets = AssetSet();
  std::vector<std::future<std::vector<uint8_t>>> made;
  for (const Asset& asset : assets) made.push_back(std::async(std::launch::async, asset.encode));
  for (size_t i = 0; i < assets.size(); ++i) {
    const Asset& asset = assets[i];
    const std::filesystem::path file = folder / asset.path;
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    if (ec) {
      *error = "cannot create folder " + file.parent_path().string() + ": " + ec.message();
      return false;
    }
    const std::vector<uint8_t> bytes = made[i].get();
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
      *error = "cannot write " + file.string();
      return false;
    }
  }
  return true;
}

}  // namespace assetgen
