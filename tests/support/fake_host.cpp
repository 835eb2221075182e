#include "tests/support/fake_host.h"

#include "platform/bios_keyboard.h"
#include "platform/host_seam.h"
#include "platform/mouse_driver.h"
#include "platform/pc.h"

namespace fake_host {

State Host;

void Reset(bool mousePresent, std::uint8_t lockStates) {
  Host = State{};
  platform::PowerOn({.mousePresent = mousePresent, .lockStates = lockStates});
}

void KeyAt(std::uint64_t poll, std::uint16_t scanCode) {
  Host.schedule.push_back({State::Scheduled::Kind::KeyDown, poll, scanCode});
  Host.schedule.push_back({State::Scheduled::Kind::KeyUp, poll, scanCode});
}

void MouseAt(std::uint64_t poll, int x, int y) {
  Host.schedule.push_back({State::Scheduled::Kind::MousePosition, poll, x, y});
}

void ButtonsAt(std::uint64_t poll, std::uint8_t mask) {
  Host.schedule.push_back({State::Scheduled::Kind::MouseButtons, poll, mask});
}

namespace {

void ApplyScheduled() {
  using Kind = State::Scheduled::Kind;
  for (const State::Scheduled& s : Host.schedule) {
    if (s.atPoll != Host.inputPolls) continue;
    switch (s.kind) {
      case Kind::KeyDown: platform::NotifyKey(static_cast<std::uint16_t>(s.a), true); break;
      case Kind::KeyUp: platform::NotifyKey(static_cast<std::uint16_t>(s.a), false); break;
      case Kind::MousePosition: platform::NotifyMousePosition(s.a, s.b); break;
      case Kind::MouseButtons: platform::NotifyMouseButtons(static_cast<std::uint8_t>(s.a)); break;
    }
  }
}

}  // namespace

}  // namespace fake_host

namespace host {

using fake_host::Host;

std::uint64_t Microseconds() { return Host.micros; }

void Idle(IdleReason reason, std::uint64_t untilMicros) {
  if (reason == IdleReason::Input) {
    if (++Host.inputPolls > Host.inputPollLimit) {
      platform::NotifyKey(0x1D, true);    // Ctrl
      platform::NotifyKey(0xE046, true);  // Break
      return;
    }
    Host.micros += Host.inputPollMicros;
    fake_host::ApplyScheduled();
  } else if (untilMicros > Host.micros) {
    Host.micros = untilMicros;
  } else {
    Host.micros += 1;
  }
}

bool PrinterOutput(std::span<const std::uint8_t> bytes) {
  if (Host.printerWritesLeft == 0) return false;
  if (Host.printerWritesLeft > 0) --Host.printerWritesLeft;
  Host.printed.insert(Host.printed.end(), bytes.begin(), bytes.end());
  return true;
}

}  // namespace host
