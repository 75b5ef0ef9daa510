#pragma once
// A copy of some bytes that ends right at an inaccessible page, so a read past the end of the
// data crashes the test instead of passing unnoticed.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace gfxtest {

class GuardedBuffer {
public:
    explicit GuardedBuffer(const std::vector<uint8_t>& bytes) {
        size_t page = size_t(sysconf(_SC_PAGESIZE));
        size_t data_pages = (bytes.size() + page - 1) / page;
        length_ = (data_pages + 1) * page;
        base_ = static_cast<uint8_t*>(
            mmap(nullptr, length_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
        mprotect(base_ + data_pages * page, page, PROT_NONE);
        data_ = base_ + data_pages * page - bytes.size();
        if (!bytes.empty()) std::memcpy(data_, bytes.data(), bytes.size());
        size_ = uint32_t(bytes.size());
    }
    ~GuardedBuffer() { munmap(base_, length_); }
    GuardedBuffer(const GuardedBuffer&) = delete;
    GuardedBuffer& operator=(const GuardedBuffer&) = delete;

    const uint8_t* data() const { return data_; }
    uint32_t size() const { return size_; }

private:
    uint8_t* base_ = nullptr;
    size_t length_ = 0;
    uint8_t* data_ = nullptr;
    uint32_t size_ = 0;
};

}  // namespace gfxtest
