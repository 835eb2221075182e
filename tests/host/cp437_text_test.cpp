#include "host/common/cp437_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace host {
namespace {

std::string Convert(const std::vector<std::uint8_t>& bytes) {
  std::string text;
  AppendCp437AsUtf8(bytes, text);
  return text;
}

TEST(Cp437Text, CharactersOfThePcCharacterSet) {
  struct Case {
    std::uint8_t code;
    const char* utf8;
  };
  // clang-format off
  const Case cases[] = {
      {'A', "A"},          {'~', "~"},          {0x7F, "\u2302"},    {0x80, "\u00C7"},
      {0x82, "\u00E9"},    {0x9E, "\u20A7"},    {0xB0, "\u2591"},    {0xC4, "\u2500"},
      {0xC9, "\u2554"},    {0xDB, "\u2588"},    {0xE1, "\u00DF"},    {0xE6, "\u00B5"},
      {0xF9, "\u2219"},    {0xFA, "\u00B7"},    {0xFE, "\u25A0"},    {0xFF, "\u00A0"},
      {0x01, "\u263A"},    {0x1B, "\u2190"},    {0x0D, "\u266A"},
  };
  // clang-format on
  for (const Case& c : cases) {
    EXPECT_EQ(Cp437Character(c.code), c.utf8) << int{c.code};
  }
}

TEST(Cp437Text, PrinterLineEndsBecomeLineFeeds) {
  // The rule line and a header as the reader prints them.
  const std::vector<std::uint8_t> bytes = {0xC4, 0xC4, 0xC4, '\r', '\n', ' ',  ' ', 'A',
                                           '\t', 'b',  '\r', '\n', '\f', 0x00, 0x82};
  EXPECT_EQ(Convert(bytes), "\u2500\u2500\u2500\n  A\tb\n\f\u00E9");
}

TEST(Cp437Text, EveryByteGivesText) {
  for (int code = 1; code < 256; ++code) {
    if (code == '\r') continue;
    EXPECT_FALSE(Convert({static_cast<std::uint8_t>(code)}).empty()) << code;
  }
}

}  // namespace
}  // namespace host
