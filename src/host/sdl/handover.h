// What the two threads of the window host hand each other. The main thread owns
// SDL: the events, the window, the renderer and presenting. The emulated PC runs
// on a thread of its own and touches only its own state. Everything that crosses
// while the program runs goes through here, under one lock; besides, both read
// the settings (fixed before the PC starts) and the signal flag (endings.h).
// The PC's thread wakes the main thread by pushing an SDL event (which SDL
// allows from any thread) when it sends work; the main thread wakes the PC's,
// asleep in its idle, through a condition variable, when it sends input, moves
// the pointer or asks for the close.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/common/input_delivery.h"
#include "host/common/screen_image.h"
#include "host/sdl/view_layout.h"

namespace host::sdl {

// --- from the main thread to the emulated PC --------------------------------

void SendInput(const PcInput& input);
// Every input sent since the last call, oldest first; the pointer's position
// counts as taken too.
std::vector<PcInput> TakeInput();
// Waits until input is sent, the pointer moves, an issue is dropped or the
// close is asked for (at once if that happened since the last TakeInput), at
// most until `deadline`; false when the deadline ended it.
bool WaitForInput(std::chrono::steady_clock::time_point deadline);

// The picture pixel under the person's pointer; none until the pointer is known.
// Only the newest position is kept: the program looks where the pointer is.
void SendPointerPixel(PicturePoint pixel);
std::optional<PicturePoint> PointerPixel();

// An issue dropped on the window, checked as far as it can be while the
// program runs, to read next from its start; only the newest is kept.
void SendDroppedIssue(std::string issue);
std::optional<std::string> TakeDroppedIssue();

// The person closed the window or the program was asked to end by a signal.
void RequestClose();
bool CloseRequested();

// --- from the emulated PC to the main thread --------------------------------

struct WindowWork {
  std::optional<RgbImage> frame;       // a new picture to show
  std::optional<std::uint8_t> lights;  // the lock lights changed (BIOS lock bits)
  std::optional<std::string> status;   // the status shown in the title, empty for none
  bool pointerDrawn = false;           // the program draws its own pointer on the picture
  bool ended = false;                  // the program has ended
};

// A newer frame or lights replace older ones not yet taken.
void SendFrame(std::optional<RgbImage> frame, std::uint8_t lights, bool pointerDrawn);
void SendStatus(std::string status);
void SendEnded();
// What was sent since the last call.
WindowWork TakeWindowWork();

// The SDL event type that wakes the main thread; registered on the main thread
// before the PC's thread starts.
void RegisterWakeEvent();
bool IsWakeEvent(std::uint32_t type);

// Forgets everything, before a window opens.
void ResetHandover();

}  // namespace host::sdl
