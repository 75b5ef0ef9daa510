#include "platform/web/stored_folder.h"

#include <emscripten.h>

#include <cstdlib>

namespace platform {

namespace {
// Null on success, else the browser's message (malloc'd). The body is JavaScript, which the
// C++ formatter would mangle.
// clang-format off
EM_ASYNC_JS(char*, MountAndLoad, (const char* path), {
    const failure = await Module.loadStoredFolder(UTF8ToString(path));
    return failure ? allocateUTF8(failure) : 0;
});
// clang-format on

bool Result(char* failure, const char* what, std::string& error) {
    if (!failure) return true;
    error = std::string(what) + failure;
    std::free(failure);
    return false;
}
}  // namespace

bool OpenStoredFolder(const char* path, std::string& error) {
    return Result(MountAndLoad(path),
                  "the page's stored folder (IndexedDB) cannot be read: ", error);
}

}  // namespace platform
