#include "host/common/key_names.h"

#include <gtest/gtest.h>

namespace host {
namespace {

constexpr std::uint16_t kShift = 0x2A;
constexpr std::uint16_t kCtrl = 0x1D;

KeyStroke Tap(std::uint16_t code) { return {{code, true}, {code, false}}; }
KeyStroke Shifted(std::uint16_t code) {
  return {{kShift, true}, {code, true}, {code, false}, {kShift, false}};
}

TEST(KeyNamesTest, NamesGiveTheirSetOneCodes) {
  struct Case {
    std::string_view name;
    KeyStroke stroke;
  };
  // clang-format off
  const Case cases[] = {
      {"Esc", Tap(0x01)},      {"enter", Tap(0x1C)},     {"SPACE", Tap(0x39)},
      {"Tab", Tap(0x0F)},      {"Up", Tap(0xE048)},      {"Down", Tap(0xE050)},
      {"Left", Tap(0xE04B)},   {"Right", Tap(0xE04D)},   {"PgUp", Tap(0xE049)},
      {"PgDn", Tap(0xE051)},   {"Home", Tap(0xE047)},    {"End", Tap(0xE04F)},
      {"F1", Tap(0x3B)},       {"F10", Tap(0x44)},       {"F11", Tap(0x57)},
      {"F12", Tap(0x58)},      {"a", Tap(0x1E)},         {"A", Tap(0x1E)},
      {"m", Tap(0x32)},        {"Z", Tap(0x2C)},         {"1", Tap(0x02)},
      {"0", Tap(0x0B)},        {"Shift-A", Shifted(0x1E)}, {"shift-tab", Shifted(0x0F)},
      {"Shift-F1", Shifted(0x3B)},
      {"Ctrl-Break", {{kCtrl, true}, {0xE046, true}, {0xE046, false}, {kCtrl, false}}},
  };
  // clang-format on
  for (const Case& c : cases) {
    const auto stroke = KeyStrokeForName(c.name);
    ASSERT_TRUE(stroke.has_value()) << c.name;
    EXPECT_EQ(*stroke, c.stroke) << c.name;
  }
}

TEST(KeyNamesTest, UnknownNamesGiveNothing) {
  for (const std::string_view name :
       {"", "Escape", "F13", "F0", "Shift-", "Shift-Shift-A", "Ctrl-A", "Break", "!", "ab"}) {
    EXPECT_FALSE(KeyStrokeForName(name).has_value()) << name;
  }
}

TEST(KeyNamesTest, CharactersTypeOnAUsLayout) {
  struct Case {
    char character;
    KeyStroke stroke;
  };
  // clang-format off
  const Case cases[] = {
      {'a', Tap(0x1E)},     {'A', Shifted(0x1E)}, {'z', Tap(0x2C)},  {'0', Tap(0x0B)},
      {')', Shifted(0x0B)}, {'!', Shifted(0x02)}, {'@', Shifted(0x03)}, {' ', Tap(0x39)},
      {'\t', Tap(0x0F)},    {'-', Tap(0x0C)},     {'_', Shifted(0x0C)}, {'`', Tap(0x29)},
      {'~', Shifted(0x29)}, {'\\', Tap(0x2B)},    {'|', Shifted(0x2B)}, {'"', Shifted(0x28)},
      {'/', Tap(0x35)},     {'?', Shifted(0x35)}, {'<', Shifted(0x33)}, {'.', Tap(0x34)},
  };
  // clang-format on
  for (const Case& c : cases) {
    const auto stroke = KeyStrokeForCharacter(c.character);
    ASSERT_TRUE(stroke.has_value()) << c.character;
    EXPECT_EQ(*stroke, c.stroke) << c.character;
  }
}

TEST(KeyNamesTest, EveryPrintableCharacterCanBeTypedAndNothingElse) {
  for (int c = 0; c < 256; ++c) {
    const bool typeable = (c >= 0x20 && c <= 0x7E) || c == '\t';
    EXPECT_EQ(KeyStrokeForCharacter(static_cast<char>(c)).has_value(), typeable) << c;
  }
}

}  // namespace
}  // namespace host
