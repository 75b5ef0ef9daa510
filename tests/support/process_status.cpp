/*
 * Scans this process's own status file; `field` must include the colon, which stoll would throw
 * on.
 */
#include "tests/support/process_status.h"

#include <cstring>
#include <fstream>
#include <string>

int64_t StatusKb(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0) return std::stoll(line.substr(std::strlen(field)));
    return -1;
}
