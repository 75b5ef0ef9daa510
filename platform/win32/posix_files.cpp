// The file system's calls on Linux and in the page: POSIX descriptors.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/win32/file_system.h"

namespace platform::file_system {

int OpenRegular(const std::string& path, Open how) {
    int flags = how == Open::Read        ? O_RDONLY
                : how == Open::Write     ? O_WRONLY
                : how == Open::CreateNew ? O_WRONLY | O_CREAT | O_EXCL
                                         : O_WRONLY | O_CREAT;  // O_EXCL would not follow the link
    // O_NONBLOCK: a FIFO without a writer or a device does not keep the open waiting.
    int fd = ::open(path.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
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

long Write(int fd, const void* data, size_t size) {
    for (;;) {
        ssize_t n = ::write(fd, data, size);
        if (n >= 0 || errno != EINTR) return long(n);
    }
}

int Close(int fd) { return ::close(fd); }

int Remove(const std::string& path) { return ::unlink(path.c_str()); }

std::FILE* Stream(int fd) {
    std::FILE* stream = ::fdopen(fd, "rb");
    if (!stream) ::close(fd);
    return stream;
}

}  // namespace platform::file_system
