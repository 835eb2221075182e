// A status in the window's title ("Quintaro - printout saved: ..."), set from
// the PC's thread and also written to stderr; it stays for a while, or until
// replaced. Inside host/sdl only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace host::sdl {

void ResetStatus();

// Stays for `forMicros`, or until replaced when that is 0.
void ShowStatus(const std::string& text, std::uint64_t nowMicros, std::uint64_t forMicros);
std::optional<std::uint64_t> StatusDeadline();
void ExpireStatus(std::uint64_t nowMicros);

}  // namespace host::sdl
