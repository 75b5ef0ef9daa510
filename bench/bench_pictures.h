#pragma once
// The data every pair of benchmarks shares: 5-6-5 pictures with about 30% key pixels (the
// game's background with its darkest pixels keyed, which makes runs, and the same picture
// with the key scattered as noise), a face sprite, and the background as BMP files of the
// three kinds the loader reads.
#include <cstdint>
#include <string>
#include <vector>

namespace bench {

constexpr uint16_t kKey = 0;

struct Picture565 {
    int width = 0;
    int height = 0;
    std::vector<uint16_t> pixels;  // top row first, no padding
};

const Picture565& RealisticKeyed();  // 640x480
const Picture565& NoiseKeyed();      // 640x480
const Picture565& FaceSprite();      // 60x90, the near face
const Picture565& Backdrop();        // 640x480, no key pixels: what the copies land on
double KeyShare(const Picture565& picture);

enum class BmpKind { Bits8, Rle8, Bits24 };
// A 640x480 BMP file of the background, written once into a scratch folder.
const std::string& BmpFile(BmpKind kind);
// Removes the scratch folder.
void RemoveBmpFiles();

}  // namespace bench
