#include "page_data.h"

#include <emscripten.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

namespace {
// Written last: a folder with it holds every file of this generator.
constexpr const char* kStampFile = ".data-stamp";

bool HasStamp() {
    std::ifstream in(kStampFile);
    std::string stamp((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return stamp == KVIM_ASSETGEN_STAMP;
}

// Null once every file is in the current folder, else the failure (malloc'd). The generator
// runs in workers (page_data.js); this thread waits for them without holding the page.
// clang-format off
EM_ASYNC_JS(char*, MakeInWorkers, (), {
    const failure = await Module.makePageData(FS.cwd());
    return failure ? allocateUTF8(failure) : 0;
});
// clang-format on
}  // namespace

bool MakePageData(std::string& error) {
    if (HasStamp()) return true;
    if (char* failure = MakeInWorkers()) {
        error = failure;
        std::free(failure);
        return false;
    }
    std::ofstream out(kStampFile, std::ios::trunc);
    out << KVIM_ASSETGEN_STAMP;
    out.close();
    if (!out) error = std::string("cannot write ") + kStampFile + " in the page's stored folder";
    return bool(out);
}
