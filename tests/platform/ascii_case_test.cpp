#include "platform/ascii_case.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/bounded_string.h"

namespace {

TEST(AsciiCaseTest, ChangesOnlyTheLettersAToZ) {
  EXPECT_EQ(platform::UpperAscii(std::string("main.vga")), "MAIN.VGA");
  // The neighbours of both alphabets stay: @ [ ` { and the digits.
  EXPECT_EQ(platform::UpperAscii(std::string("Az@[`{09")), "AZ@[`{09");
  // The letters of code page 437 (u umlaut, n tilde) stay whatever the host's locale.
  EXPECT_EQ(platform::UpperAscii(std::string("\x81\xa4z")), "\x81\xa4Z");
  EXPECT_EQ(platform::UpperAscii(std::uint8_t{0xE4}), 0xE4);
  EXPECT_EQ(platform::UpperAscii(std::uint8_t{'m'}), 'M');
}

TEST(AsciiCaseTest, KeepsABoundedStringsLength) {
  const platform::String255 name(std::string(300, 'q'));
  EXPECT_EQ(platform::UpperAscii(name).view(), std::string(255, 'Q'));
}

}  // namespace
