// The stand-ins' file calls (platform/win32/files.h) over the C runtime's descriptors, with the
// same rules as on Linux: only regular files are opened, an open file does not keep others
// from deleting or replacing it, and a file is written in place (opened without truncating,
// made when missing). Windows has no mode bits to keep, and symbolic links, which need an
// administrator to make, are not followed.
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "platform/win32/files.h"
#include "platform/windows/system.h"

namespace {

// A regular file opened with the given flags, or -1 (errno ENXIO for a folder or a device).
int OpenRegular(const std::string& path, int flags) {
    int fd = platform::windows::OpenSharedFile(path, flags);
    if (fd < 0) {
        // A folder cannot be opened at all on Windows; say so as Linux does.
        struct _stat64 st {};
        if (errno == EACCES && ::_stat64(path.c_str(), &st) == 0 && !(st.st_mode & _S_IFREG))
            errno = ENXIO;
        return -1;
    }
    struct _stat64 st {};
    if (::_fstat64(fd, &st) != 0 || !(st.st_mode & _S_IFREG)) {
        ::_close(fd);
        errno = ENXIO;
        return -1;
    }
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
    int fd = OpenRegular(MapPath(windows_path), _O_RDONLY);
    if (fd < 0) return nullptr;
    std::FILE* stream = ::_fdopen(fd, "rb");
    if (!stream) ::_close(fd);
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
    int fd = OpenRegular(path, _O_WRONLY);
    if (fd < 0 && errno == ENOENT) {
        last_error = 0;
        fd = OpenRegular(path, _O_WRONLY | _O_CREAT | _O_EXCL);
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
        int n = ::_write(Descriptor(file), bytes + done, size - done);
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
    if (::_close(Descriptor(handle)) == 0) return 1;
    Fail();
    return 0;
}

int32_t DeleteFileA(const char* name) {
    if (::_unlink(platform::MapPath(name).c_str()) == 0) return 1;
    Fail();
    return 0;
}

DWORD GetLastError() { return last_error; }
