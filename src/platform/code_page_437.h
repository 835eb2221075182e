// The PC's character set, code page 437: the character each byte shows on the
// screen, as Unicode. The control codes 00h-1Fh show symbols (smileys, card
// suits, arrows), 7Fh a house, 80h-FFh accented letters, box drawing, Greek
// letters and mathematical signs.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

char32_t CodePage437Glyph(std::uint8_t code);

// Appends that character to `out` as UTF-8.
void AppendCodePage437Utf8(std::uint8_t code, std::string& out);

}  // namespace platform
