#pragma once
// What the file calls (files.cpp) need of the system, one implementation a system:
// posix_files.cpp on Linux and in the page, windows/files.cpp on Windows. Descriptors are the
// system's; failures return -1 and leave errno set (ENXIO: not a regular file).
#include <cstddef>
#include <cstdio>
#include <string>

namespace platform::file_system {

enum class Open { Read, Write, CreateNew, CreateThroughLink };

// A regular file opened as asked, never waiting for a writer or a reader (a FIFO, a device).
// CreateNew makes a file that must not exist; CreateThroughLink makes the missing target of a
// link (where the system has links), else the same as CreateNew. Made files get the usual mode.
int OpenRegular(const std::string& path, Open how);
// Writes some of the bytes: how many, or -1.
long Write(int fd, const void* data, size_t size);
int Close(int fd);
int Remove(const std::string& path);
// A descriptor open for reading as a C stream in binary mode, or null.
std::FILE* Stream(int fd);

}  // namespace platform::file_system
