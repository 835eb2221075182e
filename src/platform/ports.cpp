// The I/O port bus: IN and OUT to the ports the program uses.
//   3C7h  DAC read index (write), DAC state (read)
//   3C8h  DAC write index (write and read)
//   3C9h  DAC data
//   3DAh  input status 1 (read): bit 3 vertical retrace
// A port with nothing behind it reads FFh, as an open bus does; writes to it go
// nowhere.
#include "platform/ports.h"

#include <utility>

#include "platform/host_seam.h"
#include "platform/retrace.h"
#include "platform/vga_dac.h"

namespace platform {
namespace {

constexpr std::uint16_t kDacReadIndexPort = 0x3C7;
constexpr std::uint16_t kDacWriteIndexPort = 0x3C8;
constexpr std::uint16_t kDacDataPort = 0x3C9;
constexpr std::uint16_t kInputStatusPort = 0x3DA;
constexpr std::uint8_t kOpenBus = 0xFF;

struct PortState {
  bool tracing = false;
  std::vector<PortWrite> trace;
};
PortState State;

}  // namespace

void PortOut(std::uint16_t port, std::uint8_t value) {
  if (State.tracing) State.trace.push_back({host::Microseconds(), port, value});
  switch (port) {
    case kDacReadIndexPort: DacReadIndex(value); break;
    case kDacWriteIndexPort: DacWriteIndex(value); break;
    case kDacDataPort: DacWriteData(value); break;
    default: break;
  }
}

std::uint8_t PortIn(std::uint16_t port) {
  switch (port) {
    case kDacReadIndexPort: return DacState();
    case kDacWriteIndexPort: return DacWriteIndexValue();
    case kDacDataPort: return DacReadData();
    case kInputStatusPort: return ReadInputStatus();
    default: return kOpenBus;
  }
}

void StartPortTrace() {
  State.tracing = true;
  State.trace.clear();
}

std::vector<PortWrite> StopPortTrace() {
  State.tracing = false;
  return std::exchange(State.trace, {});
}

void ResetPorts() { State = PortState{}; }

}  // namespace platform
