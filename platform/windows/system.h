#pragma once
// The few calls the Windows edition needs from Windows itself, under names of our own so that
// no unit sees both the system's declarations and our stand-ins' (system.cpp alone includes
// <windows.h>).
#include <string>

namespace platform::windows {

// Makes the program's folder the current one, so that the data and the score file are found
// however the program was started (Explorer, a shortcut, a prompt in another folder). Empty,
// or why not.
std::string EnterProgramFolder();

// A windowed program has no standard error of its own: started from a command prompt, it
// writes to the prompt's window; started from Explorer or a shortcut, to `log_name` in the
// program's folder.
void SendErrorsToLogWithoutConsole(const char* log_name);

// Shows a message box (UTF-8 texts) on the desktop, owned by no window.
void ShowErrorBox(const std::string& caption, const std::string& text);

// Opens a file as _open does with these flags (_O_RDONLY or _O_WRONLY, with _O_CREAT, and
// _O_EXCL), in binary mode, but lets other programs read, write, delete and rename it
// meanwhile, as Linux does: a game reading its data blocks no one. A descriptor of the C
// runtime, or -1 with the errno Linux gives in the same case.
int OpenSharedFile(const std::string& path, int crt_flags);

// Puts a window (a HWND) back over the whole of its monitor if it no longer covers it. Under
// Wine the X window manager's answer to the framed window can reach the window after its
// switch back to full screen and shrink it to its framed size.
void CoverMonitor(void* window);

// The UTF-8 text of one Windows-1251 byte; empty for a byte without a character.
std::string Utf8FromCodePage1251(char byte);

}  // namespace platform::windows
