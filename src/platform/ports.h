// The I/O ports the program touches: 3C7h, 3C8h, 3C9h (colour registers) and
// 3DAh (input status, bit 3 = vertical retrace). Other ports read FFh and ignore
// writes.
#pragma once

#include <cstdint>
#include <vector>

namespace platform {

void PortOut(std::uint16_t port, std::uint8_t value);
std::uint8_t PortIn(std::uint16_t port);

// A record of port writes with the microsecond they happened at, for tests that
// check what reached the hardware and when.
struct PortWrite {
  std::uint64_t micros;
  std::uint16_t port;
  std::uint8_t value;
};
void StartPortTrace();
std::vector<PortWrite> StopPortTrace();

// Cold start: no trace running.
void ResetPorts();

}  // namespace platform
