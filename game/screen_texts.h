#pragma once
// The texts of the menu and result screens, as Windows-1251 bytes.

// "М  Е  Н  Ю                   "
inline constexpr char kMenuTitle[] = "\xCC  \xC5  \xCD  \xDE                   ";
// "---------------------------"
inline constexpr char kRule[] = "---------------------------";
// " [SPACE] - Игра          "
inline constexpr char kMenuPlay[] = " [SPACE] - \xC8\xE3\xF0\xE0          ";
// " [F10]   - ВЫХОД                  "
inline constexpr char kExit[] = " [F10]   - \xC2\xDB\xD5\xCE\xC4                  ";
// "KVIM III  *  17.12.2026"
inline constexpr char kMenuCredits[] = "KVIM III  *  17.12.2026";
// "Пишите на почту: kvim3@example.org"
inline constexpr char kMail[] =
    "\xCF\xE8\xF8\xE8\xF2\xE5 \xED\xE0 \xEF\xEE\xF7\xF2\xF3: kvim3@example.org";
// "www.example.org/kvim3"
inline constexpr char kMenuWeb[] = "www.example.org/kvim3";
// " K V I M    III                   "
inline constexpr char kResultTitle[] = " K V I M    III                   ";
// "Вы  набрали   -   "
inline constexpr char kResultScored[] = "\xC2\xFB  \xED\xE0\xE1\xF0\xE0\xEB\xE8   -   ";
// " [SPACE] - Игра по новой          "
inline constexpr char kResultPlay[] =
    " [SPACE] - \xC8\xE3\xF0\xE0 \xEF\xEE \xED\xEE\xE2\xEE\xE9          ";
// "Товарищи Стрелки! Кто умеет классно рисовать, "
inline constexpr char kResultAppeal1[] =
    "\xD2\xEE\xE2\xE0\xF0\xE8\xF9\xE8 \xD1\xF2\xF0\xE5\xEB\xEA\xE8! \xCA\xF2\xEE "
    "\xF3\xEC\xE5\xE5\xF2 \xEA\xEB\xE0\xF1\xF1\xED\xEE \xF0\xE8\xF1\xEE\xE2\xE0\xF2\xFC, ";
// "Как вам этот черный фон и невзрачное сообщение?!!"
inline constexpr char kResultAppeal2[] =
    "\xCA\xE0\xEA \xE2\xE0\xEC \xFD\xF2\xEE\xF2 \xF7\xE5\xF0\xED\xFB\xE9 \xF4\xEE\xED \xE8 "
    "\xED\xE5\xE2\xE7\xF0\xE0\xF7\xED\xEE\xE5 \xF1\xEE\xEE\xE1\xF9\xE5\xED\xE8\xE5?!!";
// "Может, кто поможет обрисовать Kvim?"
inline constexpr char kResultAppeal3[] =
    "\xCC\xEE\xE6\xE5\xF2, \xEA\xF2\xEE \xEF\xEE\xEC\xEE\xE6\xE5\xF2 "
    "\xEE\xE1\xF0\xE8\xF1\xEE\xE2\xE0\xF2\xFC Kvim?";
// "кстати, тут может быть Ваша реклама!"
inline constexpr char kResultAdvert[] =
    "\xEA\xF1\xF2\xE0\xF2\xE8, \xF2\xF3\xF2 \xEC\xEE\xE6\xE5\xF2 \xE1\xFB\xF2\xFC \xC2\xE0\xF8\xE0 "
    "\xF0\xE5\xEA\xEB\xE0\xEC\xE0!";
