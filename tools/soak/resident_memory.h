#pragma once
// The process's memory, two ways: what the system keeps in RAM for it, and what its heap has
// handed out and not had back.
#include <cstdint>

// Bytes of the process's anonymous memory (heap, stacks, its own mappings) that are in RAM
// now; 0 when the system does not say. Pages of mapped files are left out: the system drops
// and reloads them as other programs need memory.
uint64_t ResidentBytes();
// Bytes allocated and not yet freed, as the allocator in use (the sanitizers' or the C
// library's) counts them.
uint64_t HeapInUseBytes();
