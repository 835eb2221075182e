// The PC thread's clock on real time, and its one way to sleep. The window's
// is the steady clock from the moment the window opened, with the hand-over's
// wait for input; a test of the idle puts in its own, on which time moves only
// when the program sleeps. (With --record or --replay the PC runs on the
// virtual clock instead, paced to the steady clock.) Inside host/sdl only.
#pragma once

#include <cstdint>

namespace host::sdl {

struct PcClock {
  // Microseconds since the window opened.
  std::uint64_t (*now)();
  // Sleeps until `micros` at most; input sent, a pointer move or the close
  // asked for end it early (at once if one came since the PC last took its
  // input), and then it is true.
  bool (*sleepUntil)(std::uint64_t micros);
};

// Replaces the clock until the next OpenWindow puts the steady clock back.
void UsePcClock(const PcClock& clock);

}  // namespace host::sdl
