#include "host/common/cp437_text.h"

#include "platform/code_page_437.h"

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
      case '\f':
        out += static_cast<char>(byte);
        break;
      default:
        platform::AppendCodePage437Utf8(byte, out);
    }
  }
}

}  // namespace host
