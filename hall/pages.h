#pragma once
// The hall's own pages: the tables at /, a run at /runs/ID and their style sheet. No script,
// no outside font: names are escaped text, and the pages forbid everything else (CSP).
#include <cstdint>
#include <string>

#include "hall/hall_context.h"
#include "hall/http_types.h"

namespace hall {

Response HallPage(HallContext& hall);
Response RunPage(HallContext& hall, int64_t id);
Response StyleSheet();

// Text made safe inside HTML, in an element or a quoted attribute.
std::string EscapeHtml(const std::string& text);

}  // namespace hall
