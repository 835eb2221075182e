// When a mouse button that is down is a click of GetInput. At a press it is one
// at once; a button held on repeats, as a key's typematic repeat does, only
// once it has been held kClickRepeatDelayMicros, and then once a frame (a held
// Up or Down scrolls with the retrace). So a click is one click however long a
// finger rests on it and however often the host lets the program poll, on the
// real clock and the virtual one alike; moving the pointer meanwhile changes
// nothing. A PC powered on with HeldButtons::EveryPass keeps the old way, in
// which every pass of the wait that found a button down was a click.
#pragma once

#include <cstdint>

namespace input {

inline constexpr std::uint64_t kClickRepeatDelayMicros = 500'000;

// Forgets every press (start-up).
void ResetClicks();
// What a poll of the mouse found at the moment `micros`: a button down or none.
void NoteButtons(bool down, std::uint64_t micros);
// A pass of the wait for input found a button down at `micros`: whether it is
// a click, counted as given when it is.
bool TakeClick(std::uint64_t micros);

}  // namespace input
