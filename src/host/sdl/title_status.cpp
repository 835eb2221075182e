#include "host/sdl/title_status.h"

#include <cstdio>

#include "host/sdl/handover.h"

namespace host::sdl {
namespace {

std::optional<std::uint64_t> StatusUntil;

}  // namespace

void ResetStatus() { StatusUntil.reset(); }

void ShowStatus(const std::string& text, std::uint64_t nowMicros, std::uint64_t forMicros) {
  StatusUntil = forMicros == 0 ? std::nullopt : std::optional(nowMicros + forMicros);
  std::fprintf(stderr, "quintaro: %s\n", text.c_str());
  SendStatus(text);
}

std::optional<std::uint64_t> StatusDeadline() { return StatusUntil; }

void ExpireStatus(std::uint64_t nowMicros) {
  if (!StatusUntil || nowMicros < *StatusUntil) return;
  StatusUntil.reset();
  SendStatus("");
}

}  // namespace host::sdl
