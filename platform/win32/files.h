#pragma once
// File access with the game's Windows-style relative paths ("gfx\cur.bmp"): the backslash
// becomes '/', the letter case is kept, and the path is resolved against the current folder.
// Only regular files are opened, links followed: a FIFO, a device or a folder in their place
// is a file that cannot be opened, and opening never waits for a writer or reader.
#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/win32/types.h"

namespace platform {
std::string MapPath(const char* windows_path);
// A regular file opened for reading in binary mode, or null.
std::FILE* OpenStream(const char* windows_path);

// Writes `size` bytes over the start of a file, creating it when missing and keeping the bytes
// after them, so that the file holds either its old contents or the new ones, whatever fails
// (a full disk, an I/O error): the new contents go to a temporary file in the same folder, are
// flushed and renamed over it. A name that is a link is followed: its target is replaced, in
// its own folder. Returns an empty string, or why the file was not written.
std::string OverwriteFileStart(const char* windows_path, const void* data, size_t size);
}  // namespace platform

// Win32's handle calls for writing a file in place (regular files only, as above).
using HANDLE = void*;
inline HANDLE const INVALID_HANDLE_VALUE = reinterpret_cast<HANDLE>(intptr_t(-1));
constexpr DWORD GENERIC_WRITE = 0x40000000;
constexpr DWORD FILE_SHARE_READ = 0x1;
constexpr DWORD FILE_SHARE_WRITE = 0x2;
constexpr DWORD OPEN_ALWAYS = 4;
constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x80;

// Supports what the game asks for: GENERIC_WRITE with OPEN_ALWAYS (create when missing, never
// truncate, position 0). Anything else is refused.
HANDLE CreateFileA(const char* name, DWORD access, DWORD share, void* security, DWORD disposition,
                   DWORD attributes, HANDLE template_file);
int32_t WriteFile(HANDLE file, const void* data, DWORD size, DWORD* written, void* overlapped);
int32_t CloseHandle(HANDLE handle);
