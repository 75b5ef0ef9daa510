/*
 * Builds the hall's HTML answers from the run store and one style sheet. HallPage and RunPage
 * write a body, escaping the names and refusal reasons they take from runs, and hand it to Html,
 * which wraps it in the shared page frame and adds the security header. The front page is three
 * Table calls over different periods; a run's page depends on the run's status. Nothing is cached
 * here: each request for these two pages asks the store again.
 */
#include "hall/pages.h"

#include "hall/hall_limits.h"
#include "hall/hall_time.h"

namespace hall {
namespace {

// How often a waiting run's page reloads itself.
constexpr int kRefreshSeconds = 2;

// Html links this sheet as /hall.css instead of writing it inline, because the page's style-src
// 'self' would block an inline style element. The class names must match those that Table and
// RunPage write.
constexpr const char* kStyle = R"css(
body { font-family: sans-serif; margin: 0 auto; padding: 1rem; max-width: 48rem;
       color: #111; background: #fff; line-height: 1.4; }
h1 { font-size: 1.6rem; margin: 0 0 .5rem; }
h2 { font-size: 1.2rem; margin: 1.5rem 0 .5rem; }
.scroll { overflow-x: auto; }
table { border-collapse: collapse; width: 100%; font-size: .95rem; }
th, td { text-align: left; padding: .45rem .5rem; border-bottom: 1px solid #ccc; }
td.number, th.number { text-align: right; font-variant-numeric: tabular-nums; }
td.name { overflow-wrap: anywhere; }
a { color: #0645ad; }
a:focus { outline: 2px solid #0645ad; }
.refused { color: #a00000; }
p.empty { color: #333; }
)css";

// Wraps a finished body in the page frame. Only `title` is escaped here; `body` and `head_extra`
// go in as markup, so callers must escape whatever text they put there.
Response Html(int status, const std::string& title, const std::string& body,
              const std::string& head_extra = "") {
    Response r;
    r.status = status;
    r.content_type = "text/html; charset=utf-8";
    r.headers.emplace_back("Content-Security-Policy",
                           "default-src 'none'; style-src 'self'; img-src 'self'; "
                           "form-action 'none'; frame-ancestors 'none'; base-uri 'none'");
    r.body =
        "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
        "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
        "<title>" +
        EscapeHtml(title) + "</title>\n<link rel=\"stylesheet\" href=\"/hall.css\">\n" +
        head_extra + "</head>\n<body>\n<main>\n" + body + "</main>\n</body>\n</html>\n";
    return r;
}

// One ranking as a heading and a table. `title` is inserted unescaped, so it must stay a fixed
// text; the period's name becomes the heading's id.
std::string Table(HallContext& hall, Period period, const std::string& title) {
    // Top leaves out hidden and unverified runs and sorts them best first, so with offset 0 a
    // row's position is its place.
    std::vector<Run> runs = hall.store.Top(PeriodStartMs(period, NowMs()), kPageTopRows, 0);
    std::string html = "<h2 id=\"" + std::string(PeriodName(period)) + "\">" + title + "</h2>\n";
    if (runs.empty()) return html + "<p class=\"empty\">No verified run yet.</p>\n";
    html +=
        "<div class=\"scroll\"><table>\n<thead><tr><th scope=\"col\" class=\"number\">Place"
        "</th><th scope=\"col\">Name</th><th scope=\"col\" class=\"number\">Score</th>"
        "<th scope=\"col\">Date (UTC)</th><th scope=\"col\" class=\"number\">Length</th>"
        "<th scope=\"col\">Demo</th></tr></thead>\n<tbody>\n";
    int place = 0;
    for (const Run& run : runs) {
        std::string id = std::to_string(run.id);
        // Watching needs the game's page under /play/, so the link appears only when a site folder
        // is set; the download link is always there.
        std::string watch = hall.site_dir.empty()
                                ? ""
                                : "<a href=\"/play/?watch=/api/runs/" + id + "/demo\">Watch</a> ";
        // Places are counted, not compared: two runs with equal scores get 1 and 2, the earlier
        // submission first.
        html += "<tr><td class=\"number\">" + std::to_string(++place) +
                "</td><td class=\"name\"><a href=\"/runs/" + id + "\">" + EscapeHtml(run.name) +
                "</a></td><td class=\"number\">" + std::to_string(run.score) + "</td><td>" +
                ShortTime(run.submitted_ms) + "</td><td class=\"number\">" +
                GameLength(run.game_ms) + "</td><td>" + watch + "<a href=\"/api/runs/" + id +
                "/demo\">Download</a></td></tr>\n";
    }
    return html + "</tbody></table></div>\n";
}

}  // namespace

// Works byte by byte: the five characters are ASCII and never occur inside a multi-byte UTF-8
// character, so other text passes unchanged. Each input character is replaced once, so an entity
// just written is not escaped again: R&D becomes R&amp;D.
std::string EscapeHtml(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        default: out += c;
        }
    }
    return out;
}

Response HallPage(HallContext& hall) {
    std::string body =
        "<h1>Kvim3 hall of fame</h1>\n<p>Every score here was found by the hall "
        "itself, playing the game's demo again.";
    if (!hall.site_dir.empty()) body += " <a href=\"/play/\">Play the game</a>.";
    body += "</p>\n";
    body += Table(hall, Period::All, "All time");
    body += Table(hall, Period::Week, "This week");
    body += Table(hall, Period::Day, "Today");
    return Html(200, "Kvim3 hall of fame", body);
}

Response RunPage(HallContext& hall, int64_t id) {
    std::optional<Run> run = hall.store.Find(id);
    // A hidden run gets the same 404 as an unknown id, so the answer does not tell the two apart.
    if (!run || run->hidden)
        return Html(404, "No such run",
                    "<h1>No such run</h1>\n<p><a href=\"/\">The hall of fame</a></p>\n");
    std::string sid = std::to_string(run->id);
    std::string body = "<h1>Run " + sid + " by " + EscapeHtml(run->name) + "</h1>\n<p>";
    // Stays empty unless the run is pending, so the page stops reloading once it shows a verdict.
    std::string refresh;
    switch (run->status) {
    case RunStatus::Pending:
        body += "Waiting for its verification; this page reloads itself.";
        refresh =
            "<meta http-equiv=\"refresh\" content=\"" + std::to_string(kRefreshSeconds) + "\">\n";
        break;
    case RunStatus::Verified:
        body += "Verified: <strong>" + std::to_string(run->score) + "</strong> points in " +
                GameLength(run->game_ms) + " of play.";
        break;
    case RunStatus::Refused:
        // The reason is text from the store and is escaped like a name.
        body += "<span class=\"refused\">Refused: " + EscapeHtml(run->reason) + "</span>";
        break;
    }
    body += "</p>\n<p>Sent " + ShortTime(run->submitted_ms) + " UTC. <a href=\"/api/runs/" + sid +
            "/demo\">Download the demo</a>";
    if (!hall.site_dir.empty())
        body += " or <a href=\"/play/?watch=/api/runs/" + sid + "/demo\">watch it</a>";
    body += ".</p>\n<p><a href=\"/\">The hall of fame</a></p>\n";
    return Html(200, "Kvim3 run " + sid, body, refresh);
}

// Needs neither the store nor a file: the sheet is compiled in.
Response StyleSheet() {
    Response r;
    r.content_type = "text/css; charset=utf-8";
    r.body = kStyle;
    return r;
}

}  // namespace hall
