// The file system's calls on Windows (platform/win32/file_system.h), over the C runtime's
// descriptors, with the same rules as on Linux: only regular files are opened, links are
// followed (also to a file not made yet), and an open file does not keep others from deleting
// it or moving it aside. Failures leave the errno Linux gives in the same case.
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <cerrno>

#include "platform/win32/file_system.h"
#include "platform/windows/system.h"

namespace platform::file_system {

int OpenRegular(const std::string& path, Open how) {
    int flags = how == Open::Read    ? _O_RDONLY
                : how == Open::Write ? _O_WRONLY
                : how == Open::CreateNew
                    ? _O_WRONLY | _O_CREAT | _O_EXCL
                    : _O_WRONLY | _O_CREAT;  // _O_EXCL would not follow the link
    int fd = windows::OpenSharedFile(path, flags);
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

long Write(int fd, const void* data, size_t size) {
    return ::_write(fd, data, unsigned(size > (1u << 30) ? 1u << 30 : size));
}

int Close(int fd) { return ::_close(fd); }

int Remove(const std::string& path) { return ::_unlink(path.c_str()); }

std::FILE* Stream(int fd) {
    std::FILE* stream = ::_fdopen(fd, "rb");
    if (!stream) ::_close(fd);
    return stream;
}

}  // namespace platform::file_system
