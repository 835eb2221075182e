// The host of the command-line tools (artzip, quintaro-export): the emulated PC
// only reads files and writes console lines there, so the clock is the
// process's own, waits return at once, and there is no printer and no program
// to run.
#include <chrono>

#include "platform/host_seam.h"

namespace host {

namespace {

struct ToolHostState {
  std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
};

ToolHostState ToolHost;

}  // namespace

std::uint64_t Microseconds() {
  const auto elapsed = std::chrono::steady_clock::now() - ToolHost.start;
  return static_cast<std::uint64_t>(
      std::chrono::duration_cast<std::chrono::microseconds>(elapsed).count());
}

void Idle(IdleReason, std::uint64_t) {}

bool PrinterOutput(std::span<const std::uint8_t>) { return false; }

}  // namespace host
