#pragma once
// Which of the generated files the page ships beside its program, and which it makes at its
// first visit. The pictures compress to about 165 KB (gzip) and take the generator most of its
// time in the page (the background alone about 0.3 s); the sounds are over 9 MB compressed
// but quick to make.
#include <string_view>

inline bool ShippedWithPage(std::string_view path) { return path.ends_with(".bmp"); }

// The folder of the page's site that holds the shipped files, under their data paths.
inline constexpr const char* kShippedFolder = "data";
