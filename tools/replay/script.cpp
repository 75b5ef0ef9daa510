/*
 * Parses a replay script line by line into a Script: the time of day, timed input events,
 * screenshots and the end time. Apart from 'clock', a command line starts with a time and then the
 * command's name, and ParseScript carries the last time and the pointer position from line to
 * line. The first bad line stops it with the line's number in `error`, and `out` then holds what
 * came before.
 */
#include "tools/replay/script.h"

#include <charconv>
#include <sstream>

#include "platform/dinput/dik_names.h"

namespace {

bool ToInt(const std::string& s, int64_t& out) {
    // The end test turns away trailing text such as '12x'; from_chars takes no leading space or
    // plus sign.
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size();
}

// HH:MM:SS.mmm
bool ParseTimeOfDay(const std::string& s, uint32_t& ms) {
    unsigned h, m, sec, milli;
    char c1, c2, c3;
    std::istringstream in(s);
    // The part after the dot is a count of milliseconds, not a fraction: '.5' is 5 ms. The eof
    // test turns away trailing text.
    if (!(in >> h >> c1 >> m >> c2 >> sec >> c3 >> milli) || c1 != ':' || c2 != ':' || c3 != '.' ||
        h > 23 || m > 59 || sec > 59 || milli > 999 || !in.eof())
        return false;
    // 01:02:03.004 gives 3723004; the largest, 23:59:59.999, is 86399999 and fits 32 bits.
    ms = ((h * 60 + m) * 60 + sec) * 1000 + milli;
    return true;
}

bool ParseButton(const std::string& s, platform::MouseButton& out) {
    if (s == "left")
        out = platform::MouseButton::Left;
    else if (s == "right")
        out = platform::MouseButton::Right;
    else if (s == "middle")
        out = platform::MouseButton::Middle;
    else
        return false;
    return true;
}

}  // namespace

bool ParseScript(const std::string& text, Script& out, std::string& error) {
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    int64_t last_t = 0, pointer_x = 0, pointer_y = 0;
    bool any_command = false, ended = false;
    auto fail = [&](const std::string& why) {
        error = "script line " + std::to_string(number) + ": " + why;
        return false;
    };
    while (std::getline(lines, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string word; words >> word;) w.push_back(word);
        if (w.empty() || w[0][0] == '#') continue;
        if (w[0] == "clock") {
            if (any_command) return fail("'clock' must come before every other command");
            if (w.size() != 2 || !ParseTimeOfDay(w[1], out.time_of_day_ms))
                return fail("expected 'clock HH:MM:SS.mmm'");
            // Set here too, so a second 'clock' is refused.
            any_command = true;
            continue;
        }
        any_command = true;
        // Blank lines and comments were skipped above and may still follow 'end'.
        if (ended) return fail("nothing may follow 'end'");
        int64_t t = 0;
        if (!ToInt(w[0], t) || t < 0)
            return fail("expected a time in milliseconds, not '" + w[0] + "'");
        // Equal times pass. This order is what lets TakeShots look just at the first shot left.
        if (t < last_t) return fail("times must not decrease");
        last_t = t;
        if (w.size() < 2) return fail("a command must follow the time");
        const std::string& cmd = w[1];
        platform::Event e;
        if (cmd == "move") {
            int64_t x, y;
            if (w.size() != 4 || !ToInt(w[2], x) || !ToInt(w[3], y))
                return fail("expected 'T move X Y'");
            e.kind = platform::EventKind::PointerMove;
            e.x = int32_t(x);
            e.y = int32_t(y);
            // Relative to the last 'move', or to (0, 0) at first: after 'move 100 50', 'move 130
            // 40' gives dx 30 and dy -10.
            e.dx = int32_t(x - pointer_x);
            e.dy = int32_t(y - pointer_y);
            pointer_x = x;
            pointer_y = y;
        } else if (cmd == "down" || cmd == "up") {
            if (w.size() != 3 || !ParseButton(w[2], e.button))
                return fail("expected 'T " + cmd + " left|right|middle'");
            e.kind =
                cmd == "down" ? platform::EventKind::ButtonDown : platform::EventKind::ButtonUp;
            // Buttons act where the last 'move' left the pointer.
            e.x = int32_t(pointer_x);
            e.y = int32_t(pointer_y);
        } else if (cmd == "key") {
            if (w.size() != 4 || (w[3] != "down" && w[3] != "up"))
                return fail("expected 'T key NAME down|up'");
            int code = platform::DikFromName(w[2]);
            if (code <= 0 || code > 255) return fail("unknown key '" + w[2] + "'");
            e.kind = w[3] == "down" ? platform::EventKind::KeyDown : platform::EventKind::KeyUp;
            e.key = uint8_t(code);
        } else if (cmd == "focus") {
            if (w.size() != 3 || (w[2] != "out" && w[2] != "in"))
                return fail("expected 'T focus out|in'");
            e.kind =
                w[2] == "out" ? platform::EventKind::FocusLost : platform::EventKind::FocusGained;
        } else if (cmd == "close" || cmd == "end") {
            if (w.size() != 2) return fail("'" + cmd + "' takes no arguments");
            e.kind = platform::EventKind::CloseRequest;
            // 'close' leaves `ended` false, so commands may follow it.
            ended = cmd == "end";
        } else if (cmd == "shot") {
            if (w.size() != 3) return fail("expected 'T shot FILE'");
            out.shots.push_back({t, w[2]});
            // A shot is no input for the game, so it skips the event list, but its time still
            // counts for end_ms.
            continue;
        } else {
            return fail("unknown command '" + cmd + "'");
        }
        out.events.emplace_back(t, e);
    }
    // The time of the last command, or 0 for a script without timed ones.
    out.end_ms = last_t;
    return true;
}
