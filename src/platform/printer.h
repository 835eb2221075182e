// The printer device "LPT1", opened at start-up for writing in raw mode: bytes
// pass to the host's printer sink unchanged. A failed write leaves error 160
// (device write fault) pending in the file layer's error slot; while it is
// pending, writes send nothing, and fetching it (IoResult) clears it.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace platform {

// Cold start: the device is closed until OpenPrinter; writing to it before then
// leaves error 103 (file not open).
void ResetPrinter();
void OpenPrinter();
// Writeln(Lst, text): the text and CR LF, handed to the device at once.
void PrinterWriteLine(std::string_view text);

}  // namespace platform
