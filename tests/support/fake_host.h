// The unit tests' host: a clock that only moves when the program waits or the
// test moves it, and a printer that records its bytes or fails on request.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace fake_host {

struct State {
  std::uint64_t micros = 0;
  // Each input poll that finds nothing moves the clock by this much.
  std::uint64_t inputPollMicros = 1000;
  // Bounds a test whose program would wait for input forever: after this many
  // input polls the host ends the program as Ctrl-Break does.
  std::uint64_t inputPollLimit = 1000000;
  std::uint64_t inputPolls = 0;
  std::vector<std::uint8_t> printed;
  // Printer writes that succeed before the printer goes off line; -1: never fails.
  std::int64_t printerWritesLeft = -1;
  // Input that arrives while the program waits: applied at the input poll with
  // the given number (1 = the first poll after Reset).
  struct Scheduled {
    enum class Kind { KeyDown, KeyUp, MousePosition, MouseButtons } kind;
    std::uint64_t atPoll;
    int a = 0;
    int b = 0;
  };
  std::vector<Scheduled> schedule;
};

extern State Host;

// A fresh host and a cold-started PC (platform::PowerOn) with these settings.
void Reset(bool mousePresent = true, std::uint8_t lockStates = 0);

// Schedules a key press and release (set-1 code) for the given input poll.
void KeyAt(std::uint64_t poll, std::uint16_t scanCode);
void MouseAt(std::uint64_t poll, int x, int y);  // driver units
void ButtonsAt(std::uint64_t poll, std::uint8_t mask);

}  // namespace fake_host
