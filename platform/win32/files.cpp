#include "platform/win32/files.h"

#include <fcntl.h>
#include <unistd.h>

namespace platform {

std::string MapPath(const char* windows_path) {
    std::string path = windows_path ? windows_path : "";
    for (char& c : path)
        if (c == '\\') c = '/';
    return path;
}

std::FILE* OpenStream(const char* windows_path, const char* mode) {
    return std::fopen(MapPath(windows_path).c_str(), mode);
}

}  // namespace platform

namespace {
// Handles carry the descriptor + 1, so that descriptor 0 is not the null handle.
int Descriptor(HANDLE h) { return int(reinterpret_cast<intptr_t>(h)) - 1; }
HANDLE FromDescriptor(int fd) { return reinterpret_cast<HANDLE>(intptr_t(fd) + 1); }
}  // namespace

HANDLE CreateFileA(const char* name, DWORD access, DWORD, void*, DWORD disposition, DWORD,
                   HANDLE) {
    if (access != GENERIC_WRITE || disposition != OPEN_ALWAYS) return INVALID_HANDLE_VALUE;
    int fd = ::open(platform::MapPath(name).c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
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
