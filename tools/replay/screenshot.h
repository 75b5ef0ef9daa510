#pragma once
// Presented frames written as 24-bit BMP pictures.
#include <string>

#include "platform/host/host.h"

bool WriteScreenshot(const std::string& path, const void* pixels, int pitch_bytes, int width,
                     int height, platform::PixelLayout layout, std::string& error);
