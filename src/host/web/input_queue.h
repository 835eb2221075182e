// The page's input as the program is to see it. The page queues events as they
// come; at each idle the host hands them to the emulated PC in order, except
// that a mouse button released too soon after its press waits: the program
// reads the buttons' state, not their history, so a quick click or a tap whose
// press and release arrive together would otherwise never be seen down.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <utility>

#include "host/common/input_pacing.h"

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

// A key or a button going down: while a record plays back, the person who does
// this takes the reader over.
inline bool TakesOver(const PageEvent& event) {
  return (event.kind == EventKind::Key && event.b != 0) ||
         (event.kind == EventKind::Buttons && event.a != 0);
}

struct PointerState {
  bool known = false;
  bool over = false;  // over the picture
  std::int32_t x = 0;
  std::int32_t y = 0;
};

class InputQueue {
 public:
  void Push(const PageEvent& event) { pending_.push_back(event); }
  void Clear();

  // Hands the events that may go now to the PC; counts a poll for input when
  // `inputPoll`. The number of events handed over.
  int Deliver(bool inputPoll);

  // The screenshots asked for among the events handed over since the last
  // call: the host takes them after the input that came before them.
  int TakeScreenshotRequests() { return std::exchange(screenshots_, 0); }

  const PointerState& Pointer() const { return pointer_; }
  bool ButtonsDown() const { return buttons_ != 0; }
  std::size_t Pending() const { return pending_.size(); }
  // The program may not have read all it was given, or events wait for its
  // next polls: it should poll again without sleeping.
  bool Unread() const { return polls_.Unread() || !pending_.empty(); }

 private:
  void Release();

  std::deque<PageEvent> pending_;
  std::array<std::uint16_t, 256> heldCodes_{};  // the make code sent for a key that is down
  PointerState pointer_;
  std::uint8_t buttons_ = 0;
  InputPolls polls_;
  int screenshots_ = 0;
};

}  // namespace host::web
