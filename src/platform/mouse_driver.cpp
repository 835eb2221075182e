// A mouse driver with the common interface, software interrupt 33h.
//   AX=0000h  reset: -1 when installed; pointer to the middle, default ranges
//             (0-639 across, 0-199 down, the virtual screen of modes 3 and 13h)
//             and default ratios (8 mickeys per 8 units across, 16 down)
//   AX=0003h  buttons (bit 0 left, 1 right, 2 middle) and position
//   AX=0007h  horizontal range, AX=0008h vertical range
//   AX=000Fh  mickeys per 8 units
// Motion is counted in mickeys; the fraction of a unit left over carries to the
// next motion, as drivers do, so slow movement still arrives.
#include "platform/mouse_driver.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "platform/host_seam.h"
#include "platform/input_tap.h"

namespace platform {
namespace {

constexpr MouseRange kDefaultHorizontalRange{0, 639};
constexpr MouseRange kDefaultVerticalRange{0, 199};
constexpr std::uint16_t kDefaultHorizontalRatio = 8;
constexpr std::uint16_t kDefaultVerticalRatio = 16;
constexpr std::int16_t kDriverInstalled = -1;

// One axis: position, range, ratio and the carried fraction (in mickeys × 8).
struct MouseAxis {
  std::int32_t position = 0;
  MouseRange range{0, 0};
  std::uint16_t ratio = 8;
  std::int64_t remainder = 0;
};

struct MouseDriverState {
  bool installed = false;
  MouseAxis x;
  MouseAxis y;
  std::uint8_t buttons = 0;
  std::uint64_t reads = 0;  // of function 3
  HeldButtons heldButtons = HeldButtons::Repeat;
};
MouseDriverState State;

// Driver units within the axis's range.
std::int32_t Clamp(const MouseAxis& axis, std::int64_t position) {
  return static_cast<std::int32_t>(
      std::clamp<std::int64_t>(position, axis.range.minimum, axis.range.maximum));
}

void ResetAxis(MouseAxis& axis, MouseRange range, std::uint16_t ratio) {
  axis = MouseAxis{};
  axis.range = range;
  axis.ratio = ratio;
  axis.position = (range.minimum + range.maximum + 1) / 2;
}

void SetRange(MouseAxis& axis, std::int16_t minimum, std::int16_t maximum) {
  if (!State.installed) return;
  axis.range = {std::min(minimum, maximum), std::max(minimum, maximum)};
  axis.position = Clamp(axis, axis.position);
}

void Move(MouseAxis& axis, std::int32_t mickeys) {
  const std::int64_t eighths = axis.remainder + std::int64_t{mickeys} * 8;
  const std::int64_t units = eighths / axis.ratio;  // toward zero, both directions alike
  axis.remainder = eighths - units * axis.ratio;
  axis.position = Clamp(axis, axis.position + units);
}

using Position = std::pair<std::int32_t, std::int32_t>;

Position CurrentPosition() { return {State.x.position, State.y.position}; }

void TapPointerMove(Position before) {
  if (CurrentPosition() == before) return;
  TapInput({.kind = ReceivedInput::Kind::Pointer,
            .x = static_cast<std::uint16_t>(State.x.position),
            .y = static_cast<std::uint16_t>(State.y.position)});
}

}  // namespace

// INT 33h AX=0000h: reset driver and read status
std::int16_t MouseReset() {
  if (!State.installed) return 0;
  ResetAxis(State.x, kDefaultHorizontalRange, kDefaultHorizontalRatio);
  ResetAxis(State.y, kDefaultVerticalRange, kDefaultVerticalRatio);
  return kDriverInstalled;
}

// INT 33h AX=0003h: position and buttons
MouseState MouseGetState() {
  if (!State.installed) return {0, 0, 0};
  // Polling the mouse is where a host feeds input.
  host::Idle(host::IdleReason::Input, std::numeric_limits<std::uint64_t>::max());
  ++State.reads;
  return {State.buttons, static_cast<std::uint16_t>(State.x.position),
          static_cast<std::uint16_t>(State.y.position)};
}

// INT 33h AX=0007h: set horizontal range
void MouseSetHorizontalRange(std::int16_t minimum, std::int16_t maximum) {
  SetRange(State.x, minimum, maximum);
}

// INT 33h AX=0008h: set vertical range
void MouseSetVerticalRange(std::int16_t minimum, std::int16_t maximum) {
  SetRange(State.y, minimum, maximum);
}

// INT 33h AX=000Fh: set mickeys per 8 units
void MouseSetRatio(std::uint16_t horizontal, std::uint16_t vertical) {
  if (!State.installed) return;
  State.x.ratio = std::max<std::uint16_t>(horizontal, 1);
  State.y.ratio = std::max<std::uint16_t>(vertical, 1);
}

MouseRange MouseHorizontalRange() { return State.x.range; }
MouseRange MouseVerticalRange() { return State.y.range; }

void InstallMouseDriver(bool present, HeldButtons heldButtons) {
  State = MouseDriverState{};
  State.installed = present;
  State.heldButtons = heldButtons;
  ResetAxis(State.x, kDefaultHorizontalRange, kDefaultHorizontalRatio);
  ResetAxis(State.y, kDefaultVerticalRange, kDefaultVerticalRatio);
}

bool MouseDriverInstalled() { return State.installed; }

HeldButtons MouseHeldButtons() { return State.heldButtons; }

std::uint64_t MouseStateReads() { return State.reads; }

void NotifyMouseMotion(std::int32_t mickeysX, std::int32_t mickeysY) {
  const Position before = CurrentPosition();
  Move(State.x, mickeysX);
  Move(State.y, mickeysY);
  TapPointerMove(before);
}

void NotifyMousePosition(std::int32_t x, std::int32_t y) {
  const Position before = CurrentPosition();
  State.x.position = Clamp(State.x, x);
  State.y.position = Clamp(State.y, y);
  TapPointerMove(before);
}

void NotifyMouseButtons(std::uint8_t mask) {
  const std::uint16_t before = State.buttons;
  State.buttons = mask & (kLeftButton | kRightButton | kMiddleButton);
  if (State.buttons != before) {
    TapInput({.kind = ReceivedInput::Kind::Buttons,
              .buttons = static_cast<std::uint8_t>(State.buttons)});
  }
}

}  // namespace platform
