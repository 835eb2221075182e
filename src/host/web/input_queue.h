// The page's events as the emulated PC's input. The page queues events as they
// come; at each idle the host takes them and hands them to the input delivery
// (host/common/input_delivery.h), which gives them to the PC in order: a key
// by its physical position, with the code sent at its press sent again at its
// release; the pointer's pixel; the buttons; the focus lost; a screenshot.
#pragma once

#include <array>
#include <cstdint>

namespace host::web {

enum class EventKind : std::int32_t {
  Key = 1,         // a: HID usage, b: pressed, c: Ctrl held
  Pointer = 2,     // a, b: the picture pixel under the pointer, c: over the picture
  Buttons = 3,     // a: the buttons down (left 1, right 2, middle 4)
  Blur = 4,        // the page lost the focus: every key and button comes up
  Screenshot = 5,  // the person asks for a screenshot (the host's, not the PC's)
};

struct PageEvent {
  EventKind kind;
  std::int32_t a = 0;
  std::int32_t b = 0;
  std::int32_t c = 0;
};

class InputQueue {
 public:
  void Clear();
  // Hands the event to the input delivery.
  void Push(const PageEvent& event);

 private:
  std::array<std::uint16_t, 256> heldCodes_{};  // the make code sent for a key that is down
};

}  // namespace host::web
