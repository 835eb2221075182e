// The vertical retrace as port 3DAh bit 3 shows it. Mode 13h scans 449 lines of
// 800 dots at 25.175 MHz: 70.086 frames a second. The bit is set for a short
// window at the start of each frame.
//
// A poll that is the first to look at a frame whose retrace it has not yet seen
// also reads the bit as set: a host that sleeps between polls can oversleep the
// window, and the program must still see exactly one retrace start per frame.
//
// A poll that can only repeat what the poll before it read (same value, no edge
// passed since) is the program spinning: it hands the host the time of the next
// edge (host::Idle with IdleReason::Retrace), so the host can sleep or jump there,
// and then reads again. A wait for the retrace start thus ends right at it.
#pragma once

#include <cstdint>

namespace platform {

inline constexpr double kDotClockHz = 25175000.0;
inline constexpr int kDotsPerLine = 800;
inline constexpr int kLinesPerFrame = 449;
inline constexpr double kFrameMicros = 1e6 * kDotsPerLine * kLinesPerFrame / kDotClockHz;
inline constexpr double kRetraceMicros = 1e6 * kDotsPerLine * 2 / kDotClockHz;  // two lines

inline constexpr std::uint8_t kRetraceBit = 0x08;

// Port 3DAh.
std::uint8_t ReadInputStatus();

// The frame number at a clock reading, and the microsecond a frame starts.
std::uint64_t FrameAt(std::uint64_t micros);
std::uint64_t FrameStart(std::uint64_t frame);

// Cold start: no frame seen yet.
void ResetRetrace();

}  // namespace platform
