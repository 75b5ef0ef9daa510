#pragma once
// What one picture may cost, whatever its file declares. A picture's surface is made at the
// size its header gives, before a single pixel is read, so a file of a few bytes could
// otherwise ask for gigabytes (an RLE8 stream fills any area from a 60-byte file). The game
// shows 640x480 and its largest picture is no bigger; 16 megapixels (4096x4096, 32 MiB at 16
// bits per pixel) leaves room for any picture such a game can use and keeps the cost of a
// hostile one to one such surface.
#include <cstdint>

inline constexpr uint64_t kLargestPicturePixels = uint64_t(16) << 20;
