#pragma once
// A copy of some bytes that ends right at an inaccessible page, so a read past the end of the
// data crashes the test instead of passing unnoticed.
#include <cstdint>
#include <cstring>
#include <vector>

#include "tests/support/guard_pages.h"

namespace gfxtest {

class GuardedBuffer {
public:
    explicit GuardedBuffer(const std::vector<uint8_t>& bytes) {
        size_t page = GuardPageSize();
        data_pages_ = (bytes.size() + page - 1) / page;
        base_ = static_cast<uint8_t*>(MapGuardedPages(data_pages_));
        data_ = base_ + data_pages_ * page - bytes.size();
        if (!bytes.empty()) std::memcpy(data_, bytes.data(), bytes.size());
        size_ = uint32_t(bytes.size());
    }
    ~GuardedBuffer() { UnmapGuardedPages(base_, data_pages_); }
    GuardedBuffer(const GuardedBuffer&) = delete;
    GuardedBuffer& operator=(const GuardedBuffer&) = delete;

    const uint8_t* data() const { return data_; }
    uint32_t size() const { return size_; }

private:
    uint8_t* base_ = nullptr;
    size_t data_pages_ = 0;
    uint8_t* data_ = nullptr;
    uint32_t size_ = 0;
};

}  // namespace gfxtest
