#pragma once
// How a demo is kept: its SHA-256 (one run per demo) and its bytes compressed with zstd.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace hall {

using Sha256 = std::array<uint8_t, 32>;

Sha256 DemoSha256(const std::vector<uint8_t>& demo);

std::vector<uint8_t> PackDemo(const std::vector<uint8_t>& demo);
// The demo again, when `packed` unpacks to at most kLargestBody bytes.
std::optional<std::vector<uint8_t>> UnpackDemo(const std::vector<uint8_t>& packed);

}  // namespace hall
