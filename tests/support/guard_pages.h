#pragma once
// Pages of memory followed by one that cannot be touched, from the system's own allocator.
#include <cstddef>

size_t GuardPageSize();
// `data_pages` readable and writable pages, then one inaccessible page.
void* MapGuardedPages(size_t data_pages);
void UnmapGuardedPages(void* base, size_t data_pages);
