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

// The path a chain of links ends at (the path itself when it is no link); the end need not
// exist. Empty after too many links.
std::string FollowLinks(std::string path) {
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
        std::string target(size_t(st.st_size > 0 ? st.st_size : 4096), '\0');
        ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
        if (n < 0) return path;
        target.resize(size_t(n));
        size_t slash = path.rfind('/');
        path = target[0] == '/' || slash == std::string::npos ? target
                                                              : path.substr(0, slash + 1) + target;
    }
    return {};
}

bool WriteAll(int fd, const void* data, size_t size) {
    const char* bytes = static_cast<const char*>(data);
    while (size > 0) {
        ssize_t n = ::write(fd, bytes, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes += n;
        size -= size_t(n);
    }
    return true;
}

// Copies `from` from the offset on to the end of `to`.
bool CopyRest(int from, off_t offset, int to) {
    char chunk[1 << 16];
    for (;;) {
        ssize_t n = ::pread(from, chunk, sizeof chunk, offset);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) return true;
        if (!WriteAll(to, chunk, size_t(n))) return false;
        offset += n;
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
    int fd = OpenRegular(MapPath(windows_path), O_RDONLY, 0);
    if (fd < 0) return nullptr;
    std::FILE* stream = ::fdopen(fd, "rb");
    if (!stream) ::close(fd);
    return stream;
}

std::string OverwriteFileStart(const char* windows_path, const void* data, size_t size) {
    std::string path = FollowLinks(MapPath(windows_path));
    if (path.empty()) return "too many links";
    int old_fd = OpenRegular(path, O_RDONLY, 0);
    if (old_fd < 0 && errno != ENOENT)
        return errno == ENXIO ? "not a regular file" : Failure("cannot be read");
    struct stat old {};
    if (old_fd >= 0) ::fstat(old_fd, &old);

    std::string temporary = path + "." + std::to_string(::getpid()) + ".new";
    ::unlink(temporary.c_str());
    // A new file gets the usual mode (the umask applies); a replaced one keeps its own.
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    std::string failure = fd < 0 ? Failure("cannot make a file beside it") : "";
    if (failure.empty() && !WriteAll(fd, data, size)) failure = Failure("cannot write");
    if (failure.empty() && old_fd >= 0 && !CopyRest(old_fd, off_t(size), fd))
        failure = Failure("cannot copy its old bytes");
    if (failure.empty() && old_fd >= 0 && ::fchmod(fd, old.st_mode & 07777) != 0)
        failure = Failure("cannot keep its mode");
    if (failure.empty() && ::fsync(fd) != 0) failure = Failure("cannot write");
    if (fd >= 0 && ::close(fd) != 0 && failure.empty()) failure = Failure("cannot write");
    if (failure.empty() && ::rename(temporary.c_str(), path.c_str()) != 0)
        failure = Failure("cannot replace it");
    if (!failure.empty() && fd >= 0) ::unlink(temporary.c_str());
    if (old_fd >= 0) ::close(old_fd);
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
    int fd = OpenRegular(platform::MapPath(name), O_WRONLY | O_CREAT, 0666);
    return fd < 0 ? INVALID_HANDLE_VALUE : FromDescriptor(fd);
}

int32_t WriteFile(HANDLE file, const void* data, DWORD size, DWORD* written, void*) {
    if (written) *written = 0;
    if (file == INVALID_HANDLE_VALUE || file == nullptr) return 0;
    const char* bytes = static_cast<const char*>(data);
    DWORD done = 0;
    while (done < size) {
        ssize_t n = ::write(Descriptor(file), bytes + done, size - done);
        if (n <= 0) break;
        done += DWORD(n);
    }
    if (written) *written = done;
    return done == size ? 1 : 0;
}

int32_t CloseHandle(HANDLE handle) {
    if (handle == INVALID_HANDLE_VALUE || handle == nullptr) return 0;
    return ::close(Descriptor(handle)) == 0 ? 1 : 0;
}
