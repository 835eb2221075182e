// The vertical retrace, port 3DAh bit 3: set for the first two scan lines of
// every frame of 800 x 449 dots at 25.175 MHz.
//
// Time is counted in whole units of 1/1007 µs, in which a dot is exactly 40
// units, so frame edges never drift however long the machine runs.
//
// Two rules on top of the plain bit:
//   - The first poll in a frame whose retrace it has not seen reads the bit as
//     set, so a host that overslept the short window still gives the program
//     exactly one retrace start per frame.
//   - A poll that would read what the poll before it read, with no edge passed
//     since, is a spin: the host idles until the next edge (window start or end)
//     and the poll looks again. A host can then sleep, and the headless host jumps
//     straight to the edge, while the program's busy loops stay as they were.
#include "platform/retrace.h"

#include <limits>
#include <numeric>

#include "platform/host_seam.h"

namespace platform {
namespace {

// 25175 dots take 1000 µs; with both sides divided by their common factor, a
// microsecond and a dot are whole numbers of units.
constexpr std::uint64_t kDotsPer1000Micros = static_cast<std::uint64_t>(kDotClockHz / 1000);
constexpr std::uint64_t kReduction = std::gcd(kDotsPer1000Micros, std::uint64_t{1000});
constexpr std::uint64_t kUnitsPerMicro = kDotsPer1000Micros / kReduction;
constexpr std::uint64_t kUnitsPerDot = 1000 / kReduction;
constexpr std::uint64_t kUnitsPerFrame = kUnitsPerDot * kDotsPerLine * kLinesPerFrame;
constexpr std::uint64_t kUnitsPerWindow = kUnitsPerDot * kDotsPerLine * 2;
static_assert(kUnitsPerMicro == 1007 && kUnitsPerFrame == 14368000 && kUnitsPerWindow == 64000);

constexpr std::uint64_t kNone = std::numeric_limits<std::uint64_t>::max();

struct RetraceState {
  std::uint64_t seenFrame = kNone;  // the last frame whose retrace a poll reported
  std::uint64_t lastPhase = kNone;  // frame × 2, +1 past the window, of the last poll
  bool lastSet = false;
};
RetraceState State;

// A frame is two phases: the retrace window, then the rest.
std::uint64_t PhaseAt(std::uint64_t micros) {
  const std::uint64_t units = micros * kUnitsPerMicro;
  return units / kUnitsPerFrame * 2 + (units % kUnitsPerFrame >= kUnitsPerWindow ? 1 : 0);
}

// The first whole microsecond of a phase.
std::uint64_t PhaseStart(std::uint64_t phase) {
  const std::uint64_t units = phase / 2 * kUnitsPerFrame + (phase % 2) * kUnitsPerWindow;
  return (units + kUnitsPerMicro - 1) / kUnitsPerMicro;
}

bool BitAt(std::uint64_t phase) {
  const bool inWindow = phase % 2 == 0;
  return inWindow || phase / 2 != State.seenFrame;
}

}  // namespace

// Port 3DAh: input status 1
std::uint8_t ReadInputStatus() {
  std::uint64_t phase = PhaseAt(host::Microseconds());
  bool set = BitAt(phase);
  if (phase == State.lastPhase && set == State.lastSet) {
    host::Idle(host::IdleReason::Retrace, PhaseStart(phase + 1));
    phase = PhaseAt(host::Microseconds());
    set = BitAt(phase);
  }
  State.lastPhase = phase;
  State.lastSet = set;
  if (set) State.seenFrame = phase / 2;
  return set ? kRetraceBit : 0;
}

std::uint64_t FrameAt(std::uint64_t micros) { return PhaseAt(micros) / 2; }

std::uint64_t FrameStart(std::uint64_t frame) { return PhaseStart(frame * 2); }

void ResetRetrace() { State = RetraceState{}; }

}  // namespace platform
