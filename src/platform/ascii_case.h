// Upper case as DOS made it for file names: only "a" to "z" change. The letters
// of code page 437 above 7Fh stay as they are, and so does everything else,
// whatever locale the host runs in.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {

constexpr char UpperAscii(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

constexpr std::uint8_t UpperAscii(std::uint8_t c) {
  return static_cast<std::uint8_t>(UpperAscii(static_cast<char>(c)));
}

// A text (a host's std::string or one of the program's bounded strings) with
// every letter upper-cased.
template <typename Text>
requires requires(Text& text) { text[0] = 'A'; }
constexpr Text UpperAscii(Text text) {
  for (std::size_t i = 0; i < text.size(); ++i) text[i] = UpperAscii(text[i]);
  return text;
}

}  // namespace platform
