/*
 * Turns the game's file calls into descriptor calls of the system layer. CreateFileA packs a
 * descriptor into a handle, WriteFile and CloseHandle unpack it, and a failure on the way is
 * copied from errno into a per-thread value that LastFileFault puts into words. While writes are
 * discarded, CreateFileA hands out a special handle that the other calls accept without reaching
 * the disk.
 */
#include "platform/win32/files.h"

#include <cerrno>
#include <cstring>

#include "platform/win32/file_system.h"

namespace fsys = platform::file_system;

namespace {

// What the handle calls leave for GetLastError and LastFileFault.
thread_local DWORD last_error = 0;
thread_local int last_errno = 0;

// Must run right after the failing call, before another library call can change errno.
void Fail() { last_errno = errno; }

// Handles carry the descriptor + 1, so that descriptor 0 is not the null handle.
int Descriptor(HANDLE h) { return int(reinterpret_cast<intptr_t>(h)) - 1; }
HANDLE FromDescriptor(int fd) { return reinterpret_cast<HANDLE>(intptr_t(fd) + 1); }

bool discard_writes = false;
// The handle of a file whose writes go nowhere: no descriptor's.
HANDLE const kDiscarding = reinterpret_cast<HANDLE>(intptr_t(-2));

}  // namespace

namespace platform {

std::string MapPath(const char* windows_path) {
    std::string path = windows_path ? windows_path : "";
    for (char& c : path)
        if (c == '\\') c = '/';
    return path;
}

std::FILE* OpenStream(const char* windows_path) {
    int fd = fsys::OpenRegular(MapPath(windows_path), fsys::Open::Read);
    return fd < 0 ? nullptr : fsys::Stream(fd);
}

std::FILE* OpenRegularFile(const std::string& path, std::string& reason) {
    int fd = fsys::OpenRegular(path, fsys::Open::Read);
    std::FILE* stream = fd < 0 ? nullptr : fsys::Stream(fd);
    if (!stream) reason = errno == ENXIO ? "not a regular file" : std::strerror(errno);
    return stream;
}

std::string LastFileFault() {
    return last_errno == ENXIO ? "not a regular file" : std::strerror(last_errno);
}

void DiscardFileWrites(bool discard) { discard_writes = discard; }

}  // namespace platform

HANDLE CreateFileA(const char* name, DWORD access, DWORD, void*, DWORD disposition, DWORD, HANDLE) {
    if (access != GENERIC_WRITE || disposition != OPEN_ALWAYS) {
        errno = EINVAL;
        Fail();
        return INVALID_HANDLE_VALUE;
    }
    // Decided at opening: a handle given out here keeps discarding even if the switch is turned
    // off before it is closed.
    if (discard_writes) {
        last_error = ERROR_ALREADY_EXISTS;
        return kDiscarding;
    }
    std::string path = platform::MapPath(name);
    last_error = ERROR_ALREADY_EXISTS;
    int fd = fsys::OpenRegular(path, fsys::Open::Write);
    // Opening without creating comes first, so that the result tells an existing file from a
    // missing one. EEXIST from the second try can also mean that another program made the file in
    // between; the third try then opens that file.
    if (fd < 0 && errno == ENOENT) {
        last_error = 0;
        fd = fsys::OpenRegular(path, fsys::Open::CreateNew);
        // A link to a file not made yet: its target is made.
        if (fd < 0 && errno == EEXIST) {
            last_error = ERROR_ALREADY_EXISTS;
            fd = fsys::OpenRegular(path, fsys::Open::CreateThroughLink);
        }
    }
    if (fd < 0) {
        Fail();
        return INVALID_HANDLE_VALUE;
    }
    return FromDescriptor(fd);
}

int32_t WriteFile(HANDLE file, const void* data, DWORD size, DWORD* written, void*) {
    if (written) *written = 0;
    if (file == INVALID_HANDLE_VALUE || file == nullptr) {
        errno = EBADF;
        Fail();
        return 0;
    }
    if (file == kDiscarding) {
        if (written) *written = size;
        return 1;
    }
    const char* bytes = static_cast<const char*>(data);
    DWORD done = 0;
    // One Write may take only part of the data: if 4 of 10 bytes go out, the next round starts at
    // offset 4 with 6 left.
    while (done < size) {
        long n = fsys::Write(Descriptor(file), bytes + done, size - done);
        if (n <= 0) {
            // A write of zero bytes sets no errno, so one is supplied; going on instead could loop
            // forever.
            if (n == 0) errno = EIO;
            Fail();
            break;
        }
        done += DWORD(n);
    }
    // Set after a failure too, so the caller learns how many bytes did go out.
    if (written) *written = done;
    return done == size ? 1 : 0;
}

int32_t CloseHandle(HANDLE handle) {
    if (handle == INVALID_HANDLE_VALUE || handle == nullptr) {
        errno = EBADF;
        Fail();
        return 0;
    }
    if (handle == kDiscarding || fsys::Close(Descriptor(handle)) == 0) return 1;
    Fail();
    return 0;
}

int32_t DeleteFileA(const char* name) {
    if (discard_writes || fsys::Remove(platform::MapPath(name)) == 0) return 1;
    Fail();
    return 0;
}

DWORD GetLastError() { return last_error; }
