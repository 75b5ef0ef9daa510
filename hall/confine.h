#pragma once
// What a program the hall runs on a hostile demo does to itself first, before it reads any of
// it: from then on it can read files but create or write none, open no socket, start no
// program, signal no other process and gain no privilege, within bounds of memory, CPU time
// and open files (hall_limits.h). A forbidden system call kills it (SIGSYS).
#include <sys/types.h>

#include "hall/hall_limits.h"

namespace hall {

// Exit status of a program that could not confine itself.
inline constexpr int kConfineFailed = 125;

// Keeps descriptors 0 to 3 (the input, /dev/null, the hall's log, the result pipe) and closes
// every other; dies with `hall` (and exits at once if the hall is already gone); as root,
// becomes nobody. Exits with kConfineFailed after one line on stderr if any step fails.
void Confine(pid_t hall, const SandboxBounds& bounds = kVerifierBounds);

}  // namespace hall
