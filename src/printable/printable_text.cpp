#include "printable/printable_text.h"

namespace printable {
namespace {

constexpr unsigned char kDelete = 0x7F;
constexpr unsigned char kCaretOffset = 0x40;  // ^@ is 00h, ^? is 7Fh
constexpr char32_t kFirstC1 = 0x80;
constexpr char32_t kLastC1 = 0x9F;

struct CodePointRange {
  char32_t first;
  char32_t last;
};

// Characters a terminal draws as nothing, or that reorder the text around
// them: the bidirectional embeddings, overrides and isolates (a right-to-left
// override makes "rlo-", U+202E, "txt.exe" show as "rlo-exe.txt"), the line
// and paragraph separators, zero-width spaces and joiners, the byte order
// mark, the soft hyphen, fillers and tags. Sorted.
constexpr CodePointRange kHiddenCharacters[] = {
    {0x00AD, 0x00AD}, {0x034F, 0x034F},   {0x061C, 0x061C},   {0x115F, 0x1160},
    {0x17B4, 0x17B5}, {0x180B, 0x180F},   {0x200B, 0x200F},   {0x2028, 0x202E},
    {0x2060, 0x206F}, {0x3164, 0x3164},   {0xFEFF, 0xFEFF},   {0xFFA0, 0xFFA0},
    {0xFFF9, 0xFFFB}, {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A}, {0xE0000, 0xE007F},
};

bool IsShownAsCode(char32_t codePoint) {
  if (codePoint >= kFirstC1 && codePoint <= kLastC1) return true;
  for (const CodePointRange& range : kHiddenCharacters) {
    if (codePoint < range.first) return false;
    if (codePoint <= range.last) return true;
  }
  return false;
}

void AppendHex(std::string& text, unsigned value, int digits) {
  constexpr std::string_view kDigits = "0123456789ABCDEF";
  for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4)
    text += kDigits[(value >> shift) & 0xF];
}

// The length of the well-formed UTF-8 character at the front of `text` and its
// code point, or 0 when the first byte does not start one (a stray continuation
// byte, an overlong form, a surrogate, a cut-off sequence).
std::size_t Utf8Character(std::string_view text, char32_t& codePoint) {
  const auto lead = static_cast<unsigned char>(text[0]);
  std::size_t length = 0;
  char32_t lowest = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, codePoint = lead & 0x1F, lowest = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, codePoint = lead & 0x0F, lowest = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, codePoint = lead & 0x07, lowest = 0x10000;
  } else {
    return 0;
  }
  if (text.size() < length) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(text[i]);
    if ((next & 0xC0) != 0x80) return 0;
    codePoint = (codePoint << 6) | (next & 0x3F);
  }
  const bool surrogate = codePoint >= 0xD800 && codePoint <= 0xDFFF;
  if (codePoint < lowest || codePoint > 0x10FFFF || surrogate) return 0;
  return length;
}

}  // namespace

std::string PrintableText(std::string_view text) {
  std::string printable;
  printable.reserve(text.size());
  while (!text.empty()) {
    const auto byte = static_cast<unsigned char>(text.front());
    if (byte < 0x20 || byte == kDelete) {
      printable += '^';
      printable += static_cast<char>(byte ^ kCaretOffset);
      text.remove_prefix(1);
      continue;
    }
    if (byte < 0x80) {
      printable += static_cast<char>(byte);
      text.remove_prefix(1);
      continue;
    }
    char32_t codePoint = 0;
    const std::size_t length = Utf8Character(text, codePoint);
    if (length == 0) {
      printable += "\\x";
      AppendHex(printable, byte, 2);
      text.remove_prefix(1);
    } else if (IsShownAsCode(codePoint)) {
      printable += "<U+";
      AppendHex(printable, static_cast<unsigned>(codePoint), codePoint > 0xFFFF ? 5 : 4);
      printable += '>';
      text.remove_prefix(length);
    } else {
      printable.append(text.substr(0, length));
      text.remove_prefix(length);
    }
  }
  return printable;
}

}  // namespace printable
