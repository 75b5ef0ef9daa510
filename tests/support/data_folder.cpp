/*
 * Gives tests a populated data folder and a process-specific name.
 */
#include "tests/support/data_folder.h"

#ifdef _WIN32
#include <process.h>
#else
#include <unistd.h>
#endif

#include "game/data_files.h"

namespace fs = std::filesystem;

void LinkDataInto(const fs::path& folder) {
    // Both branches throw if an entry already exists in the folder, so pass a folder that is new
    // or has been emptied.
    for (const char* entry : DataFiles::Entries) {
#ifdef _WIN32
        fs::copy(fs::path(KVIM_DATA_DIR) / entry, folder / entry, fs::copy_options::recursive);
#else
        fs::create_symlink(fs::path(KVIM_DATA_DIR) / entry, folder / entry);
#endif
    }
}

std::string ProcessUniqueName(const std::string& prefix) {
#ifdef _WIN32
    return prefix + std::to_string(::_getpid());
#else
    return prefix + std::to_string(::getpid());
#endif
}
