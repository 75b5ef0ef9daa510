#include "platform/web/stored_folder.h"

#include <emscripten.h>

#include <cstdlib>

namespace platform {

namespace {
// Null on success, else the browser's message (malloc'd). The body is JavaScript: the C++
// formatter would break its arrows.
// clang-format off
EM_ASYNC_JS(char*, MountAndLoad, (const char* path), {
    const folder = UTF8ToString(path);
    FS.mkdirTree(folder);
    FS.mount(IDBFS, {}, folder);
    const failure = await new Promise(done => FS.syncfs(true, done));
    return failure ? allocateUTF8(String(failure.message || failure)) : 0;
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
