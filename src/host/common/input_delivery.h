// The person's input given to the emulated PC at the program's idles, the same
// for every host that has a person at it (the window, the page): keys to the
// BIOS and buttons to the mouse driver in the order they came, except that a
// button's release waits until the program has read the press
// (input_pacing.h), and what came after the release waits with it; the pointer
// put where the person's is, at every idle, as the program may change the
// driver's ranges; every key and button
// let go at once when the host loses them; a screenshot taken in its place
// among them. While a record plays back, the person's first key down or
// button press takes the reader over (the rest of the record is dropped) and
// does nothing else; their other keys and buttons are dropped.
#pragma once

#include <cstdint>

namespace host {

struct PcInput {
  enum class Kind { Key, Buttons, Pointer, ReleaseAll, Screenshot };
  Kind kind = Kind::Key;
  std::uint16_t code = 0;    // Key: the set-1 scan code
  bool down = false;         // Key
  std::uint8_t buttons = 0;  // Buttons: the driver's mask of the buttons down
  std::uint32_t x = 0;       // Pointer: the picture pixel under the person's pointer
  std::uint32_t y = 0;
};

// Defined by the host, as the host seam is: the screenshot the person asked
// for, taken now; whether a record played back holds the keys and buttons, and
// the person's take-over, which ends it. (A host without records holds none.)
void TakeAskedScreenshot();
bool ReplayHoldsInput();
void TakeOverReplay();

// Forgets all input; the pointer is put with these spans (the last pixel the
// program's pointer reaches across and down).
void ResetInputDelivery(std::uint32_t pointerSpanX, std::uint32_t pointerSpanY);

// Input to give at the coming idles, in order: a pointer move takes its place
// too, so a tap's click lands where the tap did before the pointer moves on.
void QueueInput(const PcInput& input);

// At an idle: counts a poll for input when `inputPoll`, and gives the PC what
// may go now. True while the program is busy with the person's input: a key
// or a button went, or input still waits to go (what SettleWatch counts as
// given).
bool DeliverInput(bool inputPoll);

// The program may not have read all it was given, or input waits for its next
// polls: a poll for input should be followed by another without sleeping.
bool InputUnread();
// A mouse button is down for the program.
bool ButtonsDown();
// At a poll for input at `micros`. The light chaser looks at the clock once a
// pass, after the mouse (input::kWaitPass): when its step has come since the
// last poll, the program must poll a whole pass before it sleeps again, as
// for input given, or a sleep at the mouse's poll would carry it to the next
// step, when the half-second tick it compares has turned back.
void CountLightSteps(std::uint64_t micros);

}  // namespace host
