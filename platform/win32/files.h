#pragma once
// File access with the game's Windows-style relative paths ("gfx\cur.bmp"): the backslash
// becomes '/', the letter case is kept, and the path is resolved against the current folder.
#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/win32/types.h"

namespace platform {
std::string MapPath(const char* windows_path);
// fopen with the path mapped.
std::FILE* OpenStream(const char* windows_path, const char* mode);
}  // namespace platform

// The low-level calls the score file is written with.
using HANDLE = void*;
inline HANDLE const INVALID_HANDLE_VALUE = reinterpret_cast<HANDLE>(intptr_t(-1));
constexpr DWORD GENERIC_WRITE = 0x40000000;
constexpr DWORD FILE_SHARE_READ = 0x1;
constexpr DWORD FILE_SHARE_WRITE = 0x2;
constexpr DWORD OPEN_ALWAYS = 4;
constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x80;

// Supports what the game asks for: GENERIC_WRITE with OPEN_ALWAYS (create when missing, never
// truncate, position 0). Anything else is refused.
HANDLE CreateFileA(const char* name, DWORD access, DWORD share, void* security,
                   DWORD disposition, DWORD attributes, HANDLE template_file);
int32_t WriteFile(HANDLE file, const void* data, DWORD size, DWORD* written, void* overlapped);
int32_t CloseHandle(HANDLE handle);
