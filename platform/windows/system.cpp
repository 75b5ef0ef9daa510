/*
 * Wraps the Windows calls behind plain C++ types, taking and giving UTF-8 text except for the
 * paths of OpenSharedFile, which stay in the runtime's code page. Startup helpers find the
 * program's folder from its executable and give stderr a place to write. OpenSharedFile turns a
 * system handle into a runtime descriptor and system errors into errno, so its callers need only
 * the C runtime. CoverMonitor compares and restores a window's rectangle.
 */
#include "platform/windows/system.h"

#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>

namespace platform::windows {

namespace {

// The first call measures, the second fills. The length is passed explicitly, so no terminator is
// counted; empty or unconvertible text gives an empty result.
std::wstring Wide(const std::string& utf8) {
    int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), nullptr, 0);
    std::wstring wide(size_t(n > 0 ? n : 0), L'\0');
    if (n > 0) MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), wide.data(), n);
    return wide;
}

std::string Utf8(const wchar_t* wide, int length) {
    int n = WideCharToMultiByte(CP_UTF8, 0, wide, length, nullptr, 0, nullptr, nullptr);
    std::string utf8(size_t(n > 0 ? n : 0), '\0');
    if (n > 0) WideCharToMultiByte(CP_UTF8, 0, wide, length, utf8.data(), n, nullptr, nullptr);
    return utf8;
}

std::wstring ProgramFolderWide() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        DWORD n = GetModuleFileNameW(nullptr, path.data(), DWORD(path.size()));
        if (n == 0) return L"";
        // A path that does not fit is cut and the buffer's full size returned, so only a smaller
        // count proves it whole. Otherwise the buffer doubles, 260 to 520 and so on, and the call
        // is repeated.
        if (n < path.size()) {
            path.resize(n);
            break;
        }
        path.resize(path.size() * 2);
    }
    size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? L"." : path.substr(0, slash);
}

// Windows' message for an error code, without its line break.
std::string Explain(DWORD code) {
    // FormatMessageW allocates this buffer itself, hence LocalFree below; if it fails, the pointer
    // stays null, which LocalFree accepts, and the number stands in for the text.
    wchar_t* text = nullptr;
    DWORD n = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::string message = n ? Utf8(text, int(n)) : "error " + std::to_string(code);
    LocalFree(text);
    // The final full stop goes as well: "Access is denied." with its line break becomes "Access is
    // denied".
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r' ||
                                message.back() == ' ' || message.back() == '.'))
        message.pop_back();
    return message;
}

// The errno Linux gives where opening a file fails with Windows' error `code`.
int ErrnoOf(DWORD code) {
    // Several Windows codes share one errno, so callers can test for ENOENT or EEXIST alone; an
    // unlisted code becomes EIO.
    switch (code) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME: return ENOENT;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS: return EEXIST;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_NETWORK_ACCESS_DENIED: return EACCES;
    case ERROR_WRITE_PROTECT: return EROFS;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return ENOSPC;
    case ERROR_TOO_MANY_OPEN_FILES: return EMFILE;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY: return ENOMEM;
    case ERROR_FILENAME_EXCED_RANGE: return ENAMETOOLONG;
    case ERROR_CANT_RESOLVE_FILENAME: return ELOOP;
    default: return EIO;
    }
}

// Makes descriptor 2, and stderr with it, write to `path` (opened with `flags`). Started without
// standard handles, the C runtime's stderr has no descriptor at all, and Wine's runtime will
// not reopen such a stream: it is given descriptor 2 instead.
bool SendErrorsTo(const wchar_t* path, int flags) {
    int fd = _wopen(path, flags, _S_IREAD | _S_IWRITE);
    if (fd < 0) return false;
    // The open may already have returned 2, the lowest free descriptor; closing it then would
    // close the stream's own target.
    if (fd != 2) {
        bool moved = _dup2(fd, 2) == 0;
        _close(fd);
        if (!moved) return false;
    }
    stderr->_file = 2;
    // Unbuffered, so that a message is out at once even if the program ends abruptly.
    std::setvbuf(stderr, nullptr, _IONBF, 0);
    return true;
}

}  // namespace

std::string EnterProgramFolder() {
    std::wstring folder = ProgramFolderWide();
    if (folder.empty()) return "cannot find the program's own file: " + Explain(GetLastError());
    if (!SetCurrentDirectoryW(folder.c_str()))
        return "cannot enter the program's folder " + Utf8(folder.data(), int(folder.size())) +
               ": " + Explain(GetLastError());
    return "";
}

void SendErrorsToLogWithoutConsole(const char* log_name) {
    HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
    // A standard error that was redirected or inherited is left as it is.
    if (error != nullptr && error != INVALID_HANDLE_VALUE) return;
    // Started from a command prompt: its window shows them.
    if (AttachConsole(ATTACH_PARENT_PROCESS) && SendErrorsTo(L"CONOUT$", _O_WRONLY | _O_TEXT))
        return;
    // Reached when the parent has no console or its output cannot be opened. The log is emptied at
    // each such start, so it holds the last run only.
    std::wstring path = ProgramFolderWide() + L"\\" + Wide(log_name);
    SendErrorsTo(path.c_str(), _O_WRONLY | _O_CREAT | _O_TRUNC | _O_TEXT);
}

void ShowErrorBox(const std::string& caption, const std::string& text) {
    MessageBoxW(nullptr, Wide(text).c_str(), Wide(caption).c_str(),
                MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
}

int OpenSharedFile(const std::string& path, int crt_flags) {
    bool write = crt_flags & _O_WRONLY;
    // _O_EXCL counts only together with _O_CREAT; without _O_CREAT a missing file is an error.
    // None of the three choices truncates an existing file.
    DWORD disposition = !(crt_flags & _O_CREAT) ? OPEN_EXISTING
                        : (crt_flags & _O_EXCL) ? CREATE_NEW
                                                : OPEN_ALWAYS;
    // The C runtime's code page, as for its own file calls.
    HANDLE file = CreateFileA(path.c_str(), write ? GENERIC_WRITE : GENERIC_READ,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        errno = ErrnoOf(GetLastError());
        return -1;
    }
    // On success the descriptor owns the handle and _close releases both; only on failure must the
    // handle be closed here.
    int fd = _open_osfhandle(reinterpret_cast<intptr_t>(file), write ? _O_WRONLY : _O_RDONLY);
    if (fd < 0) CloseHandle(file);
    return fd;
}

std::string Utf8FromCodePage1251(char byte) {
    wchar_t wide[2] = {};
    // Byte 0xC0, for example, becomes U+0410 and then the two UTF-8 bytes D0 90.
    int n = MultiByteToWideChar(1251, MB_ERR_INVALID_CHARS, &byte, 1, wide, 2);
    return n > 0 ? Utf8(wide, n) : "";
}

void CoverMonitor(void* window) {
    auto hwnd = static_cast<HWND>(window);
    MONITORINFO monitor{};
    // GetMonitorInfoW fails unless the structure's size is filled in first.
    monitor.cbSize = sizeof monitor;
    RECT now{};
    if (!GetMonitorInfoW(MonitorFromWindow(hwnd, MONITOR_DEFAULTTONEAREST), &monitor) ||
        !GetWindowRect(hwnd, &now))
        return;
    // The whole monitor, taskbar area included, in desktop coordinates: a second monitor may span
    // 1920 to 3840, which gives x 1920 and width 1920.
    const RECT& m = monitor.rcMonitor;
    // A window already in place is not touched, so repeated calls cause no needless move or
    // redraw.
    if (now.left == m.left && now.top == m.top && now.right == m.right && now.bottom == m.bottom)
        return;
    // The flags keep the stacking order and the active window as they are, and drop the old
    // contents instead of copying them.
    SetWindowPos(hwnd, nullptr, m.left, m.top, m.right - m.left, m.bottom - m.top,
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOCOPYBITS);
}

}  // namespace platform::windows
