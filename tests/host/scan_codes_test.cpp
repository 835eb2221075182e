#include "host/common/scan_codes.h"

#include <gtest/gtest.h>

namespace host {
namespace {

// USB HID usages (keyboard page) and the set-1 make codes a PC/AT keyboard sends
// for the same key.
struct Case {
  const char* key;
  int usage;
  std::uint16_t set1;
};

// clang-format off
constexpr Case kCases[] = {
    {"A", 0x04, 0x1E},          {"Z", 0x1D, 0x2C},        {"M", 0x10, 0x32},
    {"P", 0x13, 0x19},          {"1", 0x1E, 0x02},        {"0", 0x27, 0x0B},
    {"Enter", 0x28, 0x1C},      {"Esc", 0x29, 0x01},      {"Backspace", 0x2A, 0x0E},
    {"Tab", 0x2B, 0x0F},        {"Space", 0x2C, 0x39},    {"`", 0x35, 0x29},
    {"Caps Lock", 0x39, 0x3A},  {"F1", 0x3A, 0x3B},       {"F10", 0x43, 0x44},
    {"F11", 0x44, 0x57},        {"F12", 0x45, 0x58},      {"Scroll Lock", 0x47, 0x46},
    {"Num Lock", 0x53, 0x45},   {"Print Screen", 0x46, 0xE037},
    // The cursor block is E0-prefixed; the keypad's own keys are not.
    {"Up", 0x52, 0xE048},       {"Down", 0x51, 0xE050},   {"Left", 0x50, 0xE04B},
    {"Right", 0x4F, 0xE04D},    {"PgUp", 0x4B, 0xE049},   {"PgDn", 0x4E, 0xE051},
    {"Home", 0x4A, 0xE047},     {"End", 0x4D, 0xE04F},    {"Insert", 0x49, 0xE052},
    {"Delete", 0x4C, 0xE053},   {"Keypad 8", 0x60, 0x48}, {"Keypad 2", 0x5A, 0x50},
    {"Keypad 9", 0x61, 0x49},   {"Keypad 0", 0x62, 0x52}, {"Keypad .", 0x63, 0x53},
    {"Keypad Enter", 0x58, 0xE01C}, {"Keypad /", 0x54, 0xE035}, {"Keypad *", 0x55, 0x37},
    {"Left Ctrl", 0xE0, 0x1D},  {"Right Ctrl", 0xE4, 0xE01D}, {"Left Shift", 0xE1, 0x2A},
    {"Right Shift", 0xE5, 0x36}, {"Left Alt", 0xE2, 0x38}, {"Right Alt", 0xE6, 0xE038},
    // Keys a PC keyboard has not.
    {"F13", 0x68, 0},           {"none", 0x00, 0},        {"past the table", 0xFF, 0},
};
// clang-format on

TEST(ScanCodes, HostKeysGiveThePcKeyboardsMakeCodes) {
  for (const Case& c : kCases) {
    EXPECT_EQ(Set1ScanCode(c.usage, false), c.set1) << c.key;
    // Ctrl changes nothing but Pause.
    EXPECT_EQ(Set1ScanCode(c.usage, true), c.set1) << c.key;
  }
}

TEST(ScanCodes, CtrlPauseIsBreakAndPauseAloneSendsNothing) {
  EXPECT_EQ(Set1ScanCode(kUsagePause, true), 0xE046);
  EXPECT_EQ(Set1ScanCode(kUsagePause, false), 0);
}

}  // namespace
}  // namespace host
