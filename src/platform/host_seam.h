// The seam between the emulated PC and the world. The host that an app links
// (host/sdl, host/headless) defines these functions; the choice is made at link
// time, with no dispatch at run time. The platform calls nothing else outside
// itself, and the host enters the platform only through the Notify... calls of
// bios_keyboard.h and mouse_driver.h and by reading the display state.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace host {

// Why the program is spinning: it polls for input and found none, it waits for
// the retrace bit, or it waits out a delay.
enum class IdleReason { Input, Retrace, Delay };

// The host's monotonic clock, in microseconds since the emulated PC started.
std::uint64_t Microseconds();

// Called from the program's busy loops. The host may pump its events (feeding
// keys and mouse through the Notify... calls), present the display and sleep, at
// most until `untilMicros`, the moment the program's wait can next change.
void Idle(IdleReason reason, std::uint64_t untilMicros);

// The printer: false when the bytes could not be delivered (off line).
bool PrinterOutput(std::span<const std::uint8_t> bytes);

}  // namespace host
