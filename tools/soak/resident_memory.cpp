/*
 * Takes fresh readings of the process's memory, from Linux's status file and from the allocator's
 * own counters.
 */
#include "tools/soak/resident_memory.h"

#include <malloc.h>

#include <cstddef>
#include <cstdio>

// Present only when a sanitizer's allocator replaces the C library's.
extern "C" size_t __sanitizer_get_current_allocated_bytes() __attribute__((weak));

uint64_t ResidentBytes() {
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (!status) return 0;
    char line[256];
    unsigned long long kib = 0;
    bool found = false;
    while (!found && std::fgets(line, sizeof line, status))
        found = std::sscanf(line, "RssAnon: %llu kB", &kib) == 1;
    std::fclose(status);
    return found ? kib * 1024 : 0;
}

uint64_t HeapInUseBytes() {
    // A weak symbol that nothing defines has a null address, so this is false without a sanitizer.
    if (__sanitizer_get_current_allocated_bytes) return __sanitizer_get_current_allocated_bytes();
    struct mallinfo2 info = mallinfo2();
    // Large blocks mapped on their own are counted in hblkhd, not in uordblks.
    return info.uordblks + info.hblkhd;
}
