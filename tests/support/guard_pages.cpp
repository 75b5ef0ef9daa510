/*
 * Reserves the data pages and one more as a single block, then takes all access from the last, so
 * that a step past the data faults at once.
 */
#include "tests/support/guard_pages.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/mman.h>
#include <unistd.h>
#endif

size_t GuardPageSize() {
#ifdef _WIN32
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    return info.dwPageSize;
#else
    return size_t(sysconf(_SC_PAGESIZE));
#endif
}

void* MapGuardedPages(size_t data_pages) {
    size_t page = GuardPageSize();
    size_t length = (data_pages + 1) * page;
#ifdef _WIN32
    auto* base =
        static_cast<char*>(VirtualAlloc(nullptr, length, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
    DWORD old = 0;
    VirtualProtect(base + data_pages * page, page, PAGE_NOACCESS, &old);
#else
    auto* base = static_cast<char*>(
        mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
    mprotect(base + data_pages * page, page, PROT_NONE);
#endif
    return base;
}

void UnmapGuardedPages(void* base, size_t data_pages) {
#ifdef _WIN32
    (void)data_pages;
    // MEM_RELEASE requires a size of 0 and frees the whole reservation.
    VirtualFree(base, 0, MEM_RELEASE);
#else
    // Pass the same data_pages as when mapping, or the length will not match.
    munmap(base, (data_pages + 1) * GuardPageSize());
#endif
}
