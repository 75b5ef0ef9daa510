#include "platform/win32/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

// open(2) that never waits (a FIFO without a writer, a device) and keeps only regular files;
// anything else fails with ENXIO. The descriptor is left blocking.
int OpenRegular(const std::string& path, int flags, mode_t mode) {
    int fd = ::open(path.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, mode);
    if (fd < 0 && errno == EISDIR) errno = ENXIO;
    if (fd < 0) return -1;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        errno = ENXIO;
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

// What the handle calls leave for GetLastError and LastFileFault.
thread_local DWORD last_error = 0;
thread_local int last_errno = 0;

void Fail() { last_errno = errno; }

}  // namespace

namespace platform {

std::string MapPath(const char* windows_path) {
    std::string path = windows_path ? windows_path : "";
    for (char& c : path)
        if (c == '\\') c = '/';
    return path;
}

std::FILE* OpenStream(const char* windows_path) {
    int fd = OpenRegular(MapPath(windows_path), O_RDONLY, 0);
    if (fd < 0) return nullptr;
    std::FILE* stream = ::fdopen(fd, "rb");
    if (!stream) ::close(fd);
    return stream;
}

std::string LastFileFault() {
    return last_errno == ENXIO ? "not a regular file" : std::strerror(last_errno);
}

}  // namespace platform

namespace {
// Handles carry the descriptor + 1, so that descriptor 0 is not the null handle.
int Descriptor(HANDLE h) { return int(reinterpret_cast<intptr_t>(h)) - 1; }
HANDLE FromDescriptor(int fd) { return reinterpret_cast<HANDLE>(intptr_t(fd) + 1); }
}  // namespace

HANDLE CreateFileA(const char* name, DWORD access, DWORD, void*, DWORD disposition, DWORD, HANDLE) {
    if (access != GENERIC_WRITE || disposition != OPEN_ALWAYS) {
        errno = EINVAL;
        Fail();
        return INVALID_HANDLE_VALUE;
    }
    std::string path = platform::MapPath(name);
    last_error = ERROR_ALREADY_EXISTS;
    int fd = OpenRegular(path, O_WRONLY, 0);
    if (fd < 0 && errno == ENOENT) {
        last_error = 0;
        fd = OpenRegular(path, O_WRONLY | O_CREAT | O_EXCL, 0666);
        // A link to a file not made yet (O_EXCL does not follow it): its target is made.
        if (fd < 0 && errno == EEXIST) {
            last_error = ERROR_ALREADY_EXISTS;
            fd = OpenRegular(path, O_WRONLY | O_CREAT, 0666);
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
    const char* bytes = static_cast<const char*>(data);
    DWORD done = 0;
    while (done < size) {
        ssize_t n = ::write(Descriptor(file), bytes + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = EIO;
            Fail();
            break;
        }
        done += DWORD(n);
    }
    if (written) *written = done;
    return done == size ? 1 : 0;
}

int32_t CloseHandle(HANDLE handle) {
    if (handle == INVALID_HANDLE_VALUE || handle == nullptr) {
        errno = EBADF;
        Fail();
        return 0;
    }
    if (::close(Descriptor(handle)) == 0) return 1;
    Fail();
    return 0;
}

int32_t DeleteFileA(const char* name) {
    if (::unlink(platform::MapPath(name).c_str()) == 0) return 1;
    Fail();
    return 0;
}

DWORD GetLastError() { return last_error; }
