#include "host/common/cp437_text.h"

#include "platform/code_page_437.h"
#include "platform/console.h"
#include "platform/memory.h"

namespace host {

std::string Cp437Character(std::uint8_t code) {
  std::string text;
  platform::AppendCodePage437Utf8(code, text);
  return text;
}

void AppendCp437AsUtf8(std::span<const std::uint8_t> bytes, std::string& out) {
  for (const std::uint8_t byte : bytes) {
    switch (byte) {
      case 0x00:  // paper feed padding, not text
      case '\r':  // the LF that follows ends the line
        break;
      case '\t':
      case '\n':
      case '\f': out += static_cast<char>(byte); break;
      default: platform::AppendCodePage437Utf8(byte, out);
    }
  }
}

std::string TextScreenText() {
  std::string text;
  std::size_t written = 0;
  for (int row = 0; row < platform::kTextRows; ++row) {
    std::string line;
    std::size_t end = 0;
    for (int column = 0; column < platform::kTextColumns; ++column) {
      const auto offset = static_cast<std::uint16_t>((row * platform::kTextColumns + column) * 2);
      const std::uint8_t code = platform::Byte(platform::kTextSegment, offset);
      line += Cp437Character(code == 0 ? ' ' : code);
      if (code != 0 && code != ' ') end = line.size();
    }
    text.append(line, 0, end).append("\n");
    if (end != 0) written = text.size();
  }
  text.resize(written);
  return text;
}

}  // namespace host
