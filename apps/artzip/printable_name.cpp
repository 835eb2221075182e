#include "apps/artzip/printable_name.h"

namespace artzip {

namespace {

constexpr unsigned char kDelete = 0x7F;
constexpr unsigned char kCaretOffset = 0x40;  // ^@ is 00h, ^? is 7Fh

}  // namespace

std::string PrintableName(std::string_view storedName) {
  std::string printable;
  printable.reserve(storedName.size());
  for (const char c : storedName) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == kDelete) {
      printable += '^';
      printable += static_cast<char>(byte ^ kCaretOffset);
    } else {
      printable += c;
    }
  }
  return printable;
}

}  // namespace artzip
