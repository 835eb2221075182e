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

// UTF-8 of one code point.
std::string Utf8(char32_t c) {
  std::string bytes;
  if (c < 0x80) return std::string(1, static_cast<char>(c));
  if (c < 0x800) {
    bytes += static_cast<char>(0xC0 | (c >> 6));
  } else if (c < 0x10000) {
    bytes += static_cast<char>(0xE0 | (c >> 12));
    bytes += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
  } else {
    bytes += static_cast<char>(0xF0 | (c >> 18));
    bytes += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    bytes += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
  }
  return bytes + static_cast<char>(0x80 | (c & 0x3F));
}

TEST(PrintableTextTest, CharactersThatHideOrReorderTextAreShownAsCodes) {
  // A name that a right-to-left override makes look like a text file.
  EXPECT_EQ(PrintableText("rlo-" + Utf8(0x202E) + "txt.exe"), "rlo-<U+202E>txt.exe");
  struct Case {
    char32_t codePoint;
    const char* shown;  // nullptr: shown as it is
  };
  const Case cases[] = {
      {0x00AD, "<U+00AD>"}, {0x061C, "<U+061C>"}, {0x200B, "<U+200B>"}, {0x200F, "<U+200F>"},
      {0x2028, "<U+2028>"}, {0x2029, "<U+2029>"}, {0x202A, "<U+202A>"}, {0x202E, "<U+202E>"},
      {0x2066, "<U+2066>"}, {0x2069, "<U+2069>"}, {0xFEFF, "<U+FEFF>"}, {0xE0001, "<U+E0001>"},
      {0x00AC, nullptr},    {0x200A, nullptr},    {0x2010, nullptr},    {0x2027, nullptr},
      {0x202F, nullptr},    {0x2070, nullptr},    {0xFEFE, nullptr},    {0x1F4F0, nullptr},
      {0x05D0, nullptr},
  };
  for (const Case& c : cases) {
    const std::string text = "a" + Utf8(c.codePoint) + "b";
    const std::string shown = c.shown ? std::string("a") + c.shown + "b" : text;
    EXPECT_EQ(PrintableText(text), shown) << std::hex << static_cast<unsigned>(c.codePoint);
  }
}

TEST(PrintableTextTest, WhatItGivesIsPrintableAsItIs) {
  std::string everyByte;
  for (int byte = 0; byte < 256; ++byte) everyByte += static_cast<char>(byte);
  const std::string shown = PrintableText(everyByte);
  EXPECT_EQ(PrintableText(shown), shown);
}

}  // namespace
}  // namespace printable
