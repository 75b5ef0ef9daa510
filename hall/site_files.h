#pragma once
// The game's page (built by ./web.sh) served under /play/: a file of the site folder, or 404.
// A path with an empty, "." or ".." segment, a backslash or a NUL never reaches the file
// system.
#include <string>

#include "hall/http_types.h"

namespace hall {

// `path` is what follows /play/ ("" for the folder itself).
Response SiteFile(const std::string& site_dir, const std::string& path);

}  // namespace hall
