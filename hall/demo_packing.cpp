/*
 * Turns a demo into its digest and into a zstd frame for storage, and back. Failures while hashing
 * or packing throw, as nothing can be stored then; failures while unpacking give an empty result.
 */
#include "hall/demo_packing.h"

#include <openssl/evp.h>
#include <zstd.h>

#include <stdexcept>

#include "hall/hall_limits.h"

namespace hall {

// zstd's default level: demos are mostly small varints and shrink several times over at it;
// higher levels cost more time per submission for little.
constexpr int kPackLevel = 3;

Sha256 DemoSha256(const std::vector<uint8_t>& demo) {
    Sha256 digest{};
    unsigned int size = 0;
    if (!EVP_Digest(demo.data(), demo.size(), digest.data(), &size, EVP_sha256(), nullptr))
        throw std::runtime_error("SHA-256 failed");
    return digest;
}

std::vector<uint8_t> PackDemo(const std::vector<uint8_t>& demo) {
    // The bound covers even data that does not shrink, so the output cannot run out of room; the
    // excess is cut off afterwards.
    std::vector<uint8_t> packed(ZSTD_compressBound(demo.size()));
    size_t size = ZSTD_compress(packed.data(), packed.size(), demo.data(), demo.size(), kPackLevel);
    if (ZSTD_isError(size)) throw std::runtime_error(ZSTD_getErrorName(size));
    packed.resize(size);
    return packed;
}

std::optional<std::vector<uint8_t>> UnpackDemo(const std::vector<uint8_t>& packed) {
    // The frame states its own unpacked size, which is checked before that much memory is
    // allocated.
    unsigned long long size = ZSTD_getFrameContentSize(packed.data(), packed.size());
    if (size == ZSTD_CONTENTSIZE_ERROR || size == ZSTD_CONTENTSIZE_UNKNOWN || size > kLargestBody)
        return std::nullopt;
    std::vector<uint8_t> demo(size);
    size_t got = ZSTD_decompress(demo.data(), demo.size(), packed.data(), packed.size());
    // A frame that yields fewer bytes than it stated is refused too.
    if (ZSTD_isError(got) || got != size) return std::nullopt;
    return demo;
}

}  // namespace hall
