// The printer as files: each printout becomes NAME.prn (the bytes as sent) and
// NAME.txt (the same as UTF-8 text) in a folder, NAME from the local time. A
// printout ends when the printer has had nothing for two seconds; the next
// bytes start a new one. A file that cannot be made or written is a printer off
// line: the bytes are refused and the job ends.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>

#include "host/common/cp437_text.h"
#include "host/common/owned_file.h"

namespace host::sdl {

// The two files of a job.
struct PrintoutFiles {
  OwnedFile raw;   // STEM.prn
  OwnedFile text;  // STEM.txt
};

// Makes STEM.prn and STEM.txt, both new files, or neither: when one cannot be
// made, the other is taken back, so no half of a printout is left behind.
std::optional<PrintoutFiles> CreatePrintoutFiles(const std::filesystem::path& stem);

// Forgets any job (closing its files) and prints into `folder` from now on.
void ResetPrintouts(const std::filesystem::path& folder);

// False when the bytes could not be kept.
bool WritePrintout(std::span<const std::uint8_t> bytes, std::uint64_t nowMicros);

// The stem (folder and name, no extension) of the job in progress.
std::optional<std::filesystem::path> PrintoutInProgress();

// Ends the job in progress if the printer has been quiet long enough (or at
// once with `force`); gives its stem when it did.
std::optional<std::filesystem::path> EndQuietPrintout(std::uint64_t nowMicros, bool force = false);

// When the job in progress ends if nothing more comes; none without a job.
std::optional<std::uint64_t> PrintoutDeadline();

}  // namespace host::sdl
