#pragma once
// The six pictures the game loads, each drawn by its own file.
#include "image.h"

namespace assetgen {

IndexedImage MakeBackground();  // 640x480 landscape, three horizon bands
IndexedImage MakeFaces();       // near 60x90, middle 40x60, far 20x40, side by side
IndexedImage MakeCrosshair();   // 32x32, aiming point at (16, 16)
RgbaImage MakeWeapons();        // 3x2 cells of 90x70, row 1 firing
IndexedImage MakePanel();       // 640x40 panel and a 64x40 band marker
IndexedImage MakeBlood();       // a splash, loaded but never drawn

}  // namespace assetgen
