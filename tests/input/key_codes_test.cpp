/*
 * Checks the two ways to a DirectInput key code: from a key name or hex text, and from an SDL
 * scancode. The lookups report failure differently, -1 for a name and 0 for a scancode.
 */
#include <gtest/gtest.h>

#include <set>

#include "platform/dinput/dik_names.h"
#include "platform/dinput/dinput.h"
#include "platform/sdl/sdl_keymap.h"

namespace {

TEST(KeyNames, NamesAndHexCodes) {
    struct Case {
        const char* name;
        int code;
    };
    // Names match in either case and without the DIK_ prefix; hex needs 0x, at least one digit and
    // a value that fits a byte. Failure is -1 because "0x0" validly gives 0. "1" is the key of
    // that name, not code 1, and "39" is refused as neither a name nor hex.
    const Case cases[] = {
        {"ESCAPE", DIK_ESCAPE},
        {"PAUSE", 0xC5},
        {"F1", 0x3B},
        {"F10", 0x44},
        {"F12", 0x58},
        {"1", DIK_1},
        {"0", DIK_0},
        {"SPACE", 0x39},
        {"RETURN", 0x1C},
        {"A", 0x1E},
        {"a", 0x1E},
        {"Escape", 1},
        {"NUMPADENTER", 0x9C},
        {"0x39", 0x39},
        {"0XfF", 0xFF},
        {"0x0", 0},
        {"FOO", -1},
        {"", -1},
        {"DIK_A", -1},
        {"0x", -1},
        {"0x100", -1},
        {"0xG1", -1},
        {"39", -1},
        {"F13", -1},
    };
    for (const Case& c : cases) EXPECT_EQ(platform::DikFromName(c.name), c.code) << c.name;
}

// USB usage codes (SDL's scancodes) of the 104 keys of a standard keyboard.
constexpr int kStandardKeys[] = {
    41,  58,  59,  60, 61,  62,  63,  64,  65, 66, 67, 68,  69, 70, 71, 72,      // Esc..Pause
    53,  30,  31,  32, 33,  34,  35,  36,  37, 38, 39, 45,  46, 42,              // `..Backspace
    43,  20,  26,  8,  21,  23,  28,  24,  12, 18, 19, 47,  48, 49,              // Tab..backslash
    57,  4,   22,  7,  9,   10,  11,  13,  14, 15, 51, 52,  40,                  // Caps..Enter
    225, 29,  27,  6,  25,  5,   17,  16,  54, 55, 56, 229,                      // shifts
    224, 227, 226, 44, 230, 231, 101, 228,                                       // bottom row
    73,  74,  75,  76, 77,  78,  82,  80,  81, 79,                               // navigation
    83,  84,  85,  86, 95,  96,  97,  87,  92, 93, 94, 89,  90, 91, 88, 98, 99,  // keypad
};
// Catches a key dropped or added by mistake when the table is edited.
static_assert(sizeof kStandardKeys / sizeof kStandardKeys[0] == 104);

TEST(SdlKeyMap, EveryStandardKeyHasItsOwnCode) {
    std::set<int> codes;
    for (int scancode : kStandardKeys) {
        uint8_t dik = platform::DikFromScancode(scancode);
        EXPECT_NE(dik, 0) << scancode;
        // insert reports false for a code already present, so two keys sharing one code fail here.
        EXPECT_TRUE(codes.insert(dik).second) << scancode << " repeats " << int(dik);
    }
}

TEST(SdlKeyMap, KeysTheGameReads) {
    struct Case {
        int scancode;
        uint8_t dik;
    };
    // Scancode 100 is not in the table of 104 keys, so its mapping is checked only here.
    const Case cases[] = {
        {41, DIK_ESCAPE},   {72, DIK_PAUSE},       {58, DIK_F1},
        {67, DIK_F10},      {69, DIK_F12},         {30, DIK_1},
        {31, DIK_2},        {32, DIK_3},           {39, DIK_0},
        {4, DIK_A},         {29, DIK_Z},           {40, DIK_RETURN},
        {44, DIK_SPACE},    {88, DIK_NUMPADENTER}, {87, DIK_ADD},
        {86, DIK_SUBTRACT}, {82, DIK_UP},          {228, DIK_RCONTROL},
        {100, DIK_OEM_102},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::DikFromScancode(c.scancode), c.dik) << c.scancode;
    // Negative and very large scancodes must give 0 too, so callers can pass a scancode on without
    // a range check.
    for (int unknown : {0, -1, 102, 512, 100000}) EXPECT_EQ(platform::DikFromScancode(unknown), 0);
}

}  // namespace
