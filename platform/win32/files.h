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

// A regular file named by a path of the system's own (a command line's, not the game's), opened
// for reading in binary mode; null, with the reason ("not a regular file", or the system's
// words), when it cannot be.
std::FILE* OpenRegularFile(const std::string& path, std::string& reason);

// Why the last of the handle calls below failed on this thread, in the system's words, or
// "not a regular file".
std::string LastFileFault();

// While on, the handle calls below write nothing: a file is "opened", written and deleted with
// success and the disk stays as it was. A demo's playback turns it on, so that watching or
// checking someone's game never writes the watcher's files (their score file above all).
void DiscardFileWrites(bool discard);
}  // namespace platform

// Win32's handle calls for writing a file in place (regular files only, as above).
using HANDLE = void*;
inline HANDLE const INVALID_HANDLE_VALUE = reinterpret_cast<HANDLE>(intptr_t(-1));
constexpr DWORD GENERIC_WRITE = 0x40000000;
constexpr DWORD FILE_SHARE_READ = 0x1;
constexpr DWORD FILE_SHARE_WRITE = 0x2;
constexpr DWORD OPEN_ALWAYS = 4;
constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x80;
constexpr DWORD ERROR_ALREADY_EXISTS = 183;

// Supports what the game asks for: GENERIC_WRITE with OPEN_ALWAYS, at position 0, never
// truncating. An existing file is opened as it is (its owner, mode and links untouched), and
// GetLastError() then says ERROR_ALREADY_EXISTS; a missing one is made with the usual mode (the
// umask applies), and GetLastError() says 0. Anything else is refused.
HANDLE CreateFileA(const char* name, DWORD access, DWORD share, void* security, DWORD disposition,
                   DWORD attributes, HANDLE template_file);
int32_t WriteFile(HANDLE file, const void* data, DWORD size, DWORD* written, void* overlapped);
int32_t CloseHandle(HANDLE handle);
int32_t DeleteFileA(const char* name);
DWORD GetLastError();
