#include "platform/code_page_437.h"

#include <gtest/gtest.h>

#include <set>

namespace {

TEST(CodePage437, ShowsTheCharactersOfThePcScreen) {
  struct Case {
    std::uint8_t code;
    char32_t glyph;
  };
  for (const Case c : {Case{0x01, U'\u263A'}, Case{0x0A, U'\u25D9'}, Case{0x20, U' '},
                       Case{'A', U'A'}, Case{0x7E, U'~'}, Case{0x7F, U'\u2302'},
                       Case{0x80, U'\u00C7'}, Case{0xAF, U'\u00BB'}, Case{0xC4, U'\u2500'},
                       Case{0xDB, U'\u2588'}, Case{0xE1, U'\u00DF'}, Case{0xFF, U'\u00A0'}}) {
    EXPECT_EQ(platform::CodePage437Glyph(c.code), c.glyph) << int{c.code};
  }
}

TEST(CodePage437, NoTwoCodesShowTheSameCharacterButTheBlanks) {
  std::set<char32_t> seen;
  for (int code = 1; code < 255; ++code) {
    if (code == 0x20) continue;  // 00h, 20h and FFh all show a blank
    EXPECT_TRUE(seen.insert(platform::CodePage437Glyph(static_cast<std::uint8_t>(code))).second)
        << code;
  }
}

}  // namespace
