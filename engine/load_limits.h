#pragma once
// What one picture or sound file may cost, whatever it declares. A file is read only as far as
// its headers say it is used (the headers, a picture's palette and pixel rows, a sound's format
// record and sample data; padding, other chunks and whatever follows are skipped, never read),
// and what it declares is held to what a 640x480 game can use:
//
// - A picture's surface is made at the size its header gives, before a single pixel is read,
//   so a file of a few bytes could otherwise ask for gigabytes (an RLE8 stream fills any area
//   from a 60-byte file). The game shows 640x480 (0.3 megapixels) and its largest picture is no
//   bigger; 4 megapixels (2048x2048, thirteen screens: 8 MiB at 16 bits per pixel, its rows
//   12 MiB in a 24-bit file) leaves room for any picture such a game can use, and the game's
//   six pictures at the limit hold 48 MiB.
// - A sound's data are held twice, in the sample (to refill a lost buffer) and in its buffer.
//   The game's longest piece of music is 4.8 MB (27 s of 44.1 kHz 16-bit stereo); 8 MiB is
//   over one and a half times that (47 s), and the game's nine sounds at the limit hold
//   144 MiB together.
// - A sound's chunks are walked one header at a time, 8 bytes each, so a file of zeros after
//   its RIFF header would be hundreds of millions of empty chunks. A WAV file holds a handful
//   (format, data, a list of tags, cue points, padding); the format and the sound must come
//   within the first 1024.
#include <cstdint>

inline constexpr uint64_t kLargestPicturePixels = uint64_t(4) << 20;
inline constexpr uint64_t kLargestSoundBytes = uint64_t(8) << 20;
inline constexpr uint32_t kMostWaveChunks = 1024;
