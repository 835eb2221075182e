/*
 * Turns code page 437 bytes into UTF-8 text. Each byte is mapped to a code point by
 * platform::CodePage437Glyph, which AppendUtf8 then encodes. AppendCp437AsUtf8 also drops or keeps
 * printer control bytes.
 */
#include "host/sdl/cp437_text.h"

#include "platform/code_page_437.h"

namespace host::sdl {
namespace {

// Encodes one to three bytes, so only code points below 0x10000 come out. Example: 0xE9 gives C3
// A9.
void AppendUtf8(char32_t point, std::string& out) {
  if (point < 0x80) {
    out += static_cast<char>(point);
  } else if (point < 0x800) {
    out += static_cast<char>(0xC0 | (point >> 6));
    out += static_cast<char>(0x80 | (point & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (point >> 12));
    out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (point & 0x3F));
  }
}

}  // namespace

std::string Cp437Character(std::uint8_t code) {
  std::string text;
  AppendUtf8(platform::CodePage437Glyph(code), text);
  return text;
}

void AppendCp437AsUtf8(std::span<const std::uint8_t> bytes, std::string& out) {
  for (const std::uint8_t byte : bytes) {
    // Tab, LF and FF stay as control characters rather than glyphs, so printed output keeps its
    // layout.
    switch (byte) {
      case 0x00:  // paper feed padding, not text
      case '\r':  // the LF that follows ends the line
        break;
      case '\t':
      case '\n':
      case '\f':
        out += static_cast<char>(byte);
        break;
      default:
        AppendUtf8(platform::CodePage437Glyph(byte), out);
    }
  }
}

}  // namespace host::sdl
