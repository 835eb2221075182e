// Printer bytes in code page 437 as UTF-8 text a person can open: line ends
// become LF (the CR of CR LF is dropped), tab and form feed stay, NUL is dropped,
// and every other byte becomes the character the PC shows for it (box drawing,
// accented letters, and the symbols of the control codes).
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace host {

// A printout ends when the printer has had nothing for this long; the next
// bytes start a new one. Every host that hands printouts to a person keeps it.
inline constexpr std::uint64_t kPrintoutQuietMicros = 2'000'000;

// UTF-8 for one code page 437 byte, as the PC screen shows it.
std::string Cp437Character(std::uint8_t code);

// Appends the text of `bytes` to `out`, as described above.
void AppendCp437AsUtf8(std::span<const std::uint8_t> bytes, std::string& out);

// The emulated text screen as lines of UTF-8, down to the last row with
// anything on it (empty when it is clear): what a DOS program leaves on the
// screen when it ends.
std::string TextScreenText();

}  // namespace host
