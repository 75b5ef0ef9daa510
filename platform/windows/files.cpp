// The stand-ins' file calls (platform/win32/files.h) over the C runtime's descriptors, with the
// same rules as on Linux: only regular files are opened, an open file does not keep others
// from deleting or replacing it, and a file is overwritten by writing a whole new one beside
// it and putting it in the old one's place in one step. Windows has no mode bits to keep, and
// symbolic links, which need an administrator to make, are not followed.
#include <fcntl.h>
#include <io.h>
#include <process.h>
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

bool WriteAll(int fd, const void* data, size_t size) {
    const char* bytes = static_cast<const char*>(data);
    while (size > 0) {
        unsigned chunk = size > (1u << 30) ? 1u << 30 : unsigned(size);
        int n = ::_write(fd, bytes, chunk);
        if (n <= 0) return false;
        bytes += n;
        size -= size_t(n);
    }
    return true;
}

// Copies `from` from the offset on to the end of `to`.
bool CopyRest(int from, int64_t offset, int to) {
    if (::_lseeki64(from, offset, SEEK_SET) < 0) return false;
    char chunk[1 << 16];
    for (;;) {
        int n = ::_read(from, chunk, sizeof chunk);
        if (n < 0) return false;
        if (n == 0) return true;
        if (!WriteAll(to, chunk, size_t(n))) return false;
    }
}

std::string Failure(const char* step) { return std::string(step) + ": " + std::strerror(errno); }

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

std::string OverwriteFileStart(const char* windows_path, const void* data, size_t size) {
    std::string path = MapPath(windows_path);
    int old_fd = OpenRegular(path, _O_RDONLY);
    if (old_fd < 0 && errno != ENOENT)
        return errno == ENXIO ? "not a regular file" : Failure("cannot be read");

    std::string temporary = path + "." + std::to_string(::_getpid()) + ".new";
    ::_unlink(temporary.c_str());
    int fd = windows::OpenSharedFile(temporary, _O_WRONLY | _O_CREAT | _O_EXCL);
    std::string failure = fd < 0 ? Failure("cannot make a file beside it") : "";
    if (failure.empty() && !WriteAll(fd, data, size)) failure = Failure("cannot write");
    if (failure.empty() && old_fd >= 0 && !CopyRest(old_fd, int64_t(size), fd))
        failure = Failure("cannot copy its old bytes");
    if (failure.empty() && ::_commit(fd) != 0) failure = Failure("cannot write");
    if (fd >= 0 && ::_close(fd) != 0 && failure.empty()) failure = Failure("cannot write");
    // Windows replaces no file that is still open.
    if (old_fd >= 0) ::_close(old_fd);
    if (failure.empty()) {
        std::string why = windows::MoveOver(temporary, path);
        if (!why.empty()) failure = "cannot replace it: " + why;
    }
    if (!failure.empty() && fd >= 0) ::_unlink(temporary.c_str());
    return failure;
}

}  // namespace platform

namespace {
// Handles carry the descriptor + 1, so that descriptor 0 is not the null handle.
int Descriptor(HANDLE h) { return int(reinterpret_cast<intptr_t>(h)) - 1; }
HANDLE FromDescriptor(int fd) { return reinterpret_cast<HANDLE>(intptr_t(fd) + 1); }
}  // namespace

HANDLE CreateFileA(const char* name, DWORD access, DWORD, void*, DWORD disposition, DWORD, HANDLE) {
    if (access != GENERIC_WRITE || disposition != OPEN_ALWAYS) return INVALID_HANDLE_VALUE;
    int fd = OpenRegular(platform::MapPath(name), _O_WRONLY | _O_CREAT);
    return fd < 0 ? INVALID_HANDLE_VALUE : FromDescriptor(fd);
}

int32_t WriteFile(HANDLE file, const void* data, DWORD size, DWORD* written, void*) {
    if (written) *written = 0;
    if (file == INVALID_HANDLE_VALUE || file == nullptr) return 0;
    const char* bytes = static_cast<const char*>(data);
    DWORD done = 0;
    while (done < size) {
        int n = ::_write(Descriptor(file), bytes + done, size - done);
        if (n <= 0) break;
        done += DWORD(n);
    }
    if (written) *written = done;
    return done == size ? 1 : 0;
}

int32_t CloseHandle(HANDLE handle) {
    if (handle == INVALID_HANDLE_VALUE || handle == nullptr) return 0;
    return ::_close(Descriptor(handle)) == 0 ? 1 : 0;
}
