/*
 * Maps a request path to a file in the site folder and answers with an open descriptor instead of
 * its contents. SiteFile completes folder paths, has SafePath check the result before opening
 * anything, and takes the content type from the extension.
 */
#include "hall/site_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string_view>

#include "hall/refusals.h"

namespace hall {
namespace {

struct Type {
    std::string_view extension, content_type;
};
constexpr Type kTypes[] = {
    {".html", "text/html; charset=utf-8"},
    {".js", "text/javascript; charset=utf-8"},
    {".mjs", "text/javascript; charset=utf-8"},
    {".wasm", "application/wasm"},
    {".json", "application/json"},
    {".webmanifest", "application/manifest+json"},
    {".css", "text/css; charset=utf-8"},
    {".png", "image/png"},
    {".svg", "image/svg+xml"},
    {".ico", "image/x-icon"},
    {".txt", "text/plain; charset=utf-8"},
};

// The comparison is case-sensitive; an extension not in the table is served as plain bytes.
std::string_view ContentType(std::string_view path) {
    for (const Type& t : kTypes)
        if (path.ends_with(t.extension)) return t.content_type;
    return "application/octet-stream";
}

// A NUL would cut the path short at c_str().
bool SafePath(std::string_view path) {
    if (path.find('\0') != std::string_view::npos || path.find('\\') != std::string_view::npos)
        return false;
    size_t start = 0;
    // The <= lets a trailing slash yield a last, empty segment: "a/" gives "a" and then "", and is
    // refused, as is "a//b".
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        std::string_view segment = path.substr(start, end - start);
        if (segment.empty() || segment == "." || segment == "..") return false;
        start = end + 1;
    }
    return true;
}

}  // namespace

Response SiteFile(const std::string& site_dir, const std::string& path) {
    // "" becomes "index.html" and "maps/" becomes "maps/index.html".
    std::string relative = path.empty() || path.ends_with('/') ? path + "index.html" : path;
    if (!SafePath(relative)) return ErrorResponse(404, refusal::kNotFound);
    // O_NOFOLLOW refuses a symbolic link as the last component only; links among the folders are
    // still followed.
    int fd = open((site_dir + "/" + relative).c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    struct stat st {};
    // Tests the opened descriptor, not the path, so the file checked is the file served. Opening a
    // folder read-only succeeds, hence the regular-file test.
    if (fd < 0 || fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        if (fd >= 0) close(fd);
        return ErrorResponse(404, refusal::kNotFound);
    }
    Response r;
    r.content_type = std::string(ContentType(relative));
    // The descriptor leaves open with the response, which carries it from here on.
    r.file = fd;
    r.file_size = uint64_t(st.st_size);
    // The page's service worker decides what to keep; the browser asks again each time.
    r.headers.emplace_back("Cache-Control", "no-cache");
    return r;
}

}  // namespace hall
