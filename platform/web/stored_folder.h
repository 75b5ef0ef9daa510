#pragma once
// The folder the game runs in, kept in the page's IndexedDB across visits: the generated
// pictures and sounds and the score file. The page's file system lives in memory; this
// folder is loaded from IndexedDB at start and written back after every file written into it
// (see stored_folder.js).
#include <string>

namespace platform {

// Mounts the folder at `path` and loads what IndexedDB holds of it. False, with a one-line
// reason, when the page has no IndexedDB (a private window may refuse it); the folder then
// lives only as long as the page.
bool OpenStoredFolder(const char* path, std::string& error);

}  // namespace platform
