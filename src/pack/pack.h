// The resource pack: named resources back to back in one data file (NAME.DAT),
// listed by a text directory (NAME.FAT) of three-line records:
//
//   line 1  the resource's name, upper case, compared exactly (no trimming)
//   line 2  offset of its first byte in the data file (32-bit signed; decimal,
//           or "$" and hexadecimal)
//   line 3  size in bytes; only the low 16 bits count
//
// Lines end with CR, optionally followed by LF. Ctrl-Z or the end of the file
// ends the directory. Nothing is cached: every load opens both files, searches
// the directory from its first line and closes them again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace pack {

// Copies the resource `name` (upper-cased first) of the pack into `destination`:
// its size in bytes, or fewer when the data file ends first, and never more than
// the destination holds. Returns how many bytes it copied, or nothing when the
// directory does not list the name (the destination is then untouched); the
// reader itself never asks. A failed file operation (missing pack, unreadable
// file, a number line that is not a number) ends the program with a run-time
// error.
std::optional<std::size_t> LoadResource(std::string_view pack, std::string_view name,
                                        std::span<std::uint8_t> destination);

// Start-up state: no pack file held.
void ResetPack();

}  // namespace pack
