#pragma once

#include <cstdint>

// A "Field:  123 kB" line of /proc/self/status (VmHWM, VmRSS, ...), in kB; -1 when missing.
int64_t StatusKb(const char* field);
