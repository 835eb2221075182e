// The printer in a page: the program's bytes gathered into a printout
// (printout.h) and handed to the page, which offers it as downloads, once the
// printer has been quiet long enough.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace host::web {

void Print(std::span<const std::uint8_t> bytes, std::uint64_t nowMicros);
// Hands the printout over if the printer has been quiet long enough at
// `nowMicros`, or at once with `force` (the run ends).
void HandFinishedPrintout(std::uint64_t nowMicros, bool force = false);
// When the printout in progress ends if nothing more comes.
std::optional<std::uint64_t> PrintoutDeadline();

}  // namespace host::web
