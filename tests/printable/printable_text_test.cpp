#include "printable/printable_text.h"

#include <gtest/gtest.h>

#include <string>

namespace printable {
namespace {

TEST(PrintableTextTest, EscapesWhatATerminalActsOnAndNothingElse) {
  struct Case {
    std::string text;
    std::string shown;
  };
  const Case cases[] = {
      {"NEWS.TXT", "NEWS.TXT"},
      {"caf\xc3\xa9 \xe2\x94\x80 \xf0\x9f\x93\xb0", "caf\xc3\xa9 \xe2\x94\x80 \xf0\x9f\x93\xb0"},
      {"\x1b]0;OWNED\a", "^[]0;OWNED^G"},
      {"A\r\nB\t\x7f", "A^M^JB^I^?"},
      {std::string("\0", 1), "^@"},
      {"\xc2\x9b"
       "2J\xc2\x80\xc2\x9f\xc2\xa0",
       "<U+009B>2J<U+0080><U+009F>\xc2\xa0"},
      {"\x9b"
       "2J",
       "\\x9B2J"},                                   // CSI of an 8-bit terminal
      {"\xc0\x9b", "\\xC0\\x9B"},                    // an overlong form of ESC
      {"\xed\xa0\x80", "\\xED\\xA0\\x80"},           // a surrogate
      {"\xe2\x94", "\\xE2\\x94"},                    // cut short
      {"\xf4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"},  // past U+10FFFF
      {"\x81\x94", "\\x81\\x94"},                    // code page 437 bytes: not UTF-8
  };
  for (const Case& c : cases) EXPECT_EQ(PrintableText(c.text), c.shown) << c.shown;
}

TEST(PrintableTextTest, WhatItGivesIsPrintableAsItIs) {
  std::string everyByte;
  for (int byte = 0; byte < 256; ++byte) everyByte += static_cast<char>(byte);
  const std::string shown = PrintableText(everyByte);
  EXPECT_EQ(PrintableText(shown), shown);
}

}  // namespace
}  // namespace printable
