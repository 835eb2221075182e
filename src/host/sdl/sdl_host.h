// The host a person uses: the emulated PC in a window. Linking host_sdl defines
// the host seam (platform/host_seam.h); this header is what the app calls around
// the program's run, all on the main thread. No SDL type appears here.
//
//   OpenWindow     first (the lock states come from the host keyboard)
//   RunInWindow    runs the program (PowerOn and the magazine) on a thread of
//                  its own; every wait of the program lands in host::Idle, which
//                  takes the input, hands a changed display over and sleeps,
//                  while the main thread takes the window's events, draws and
//                  presents
//   CloseWindow    after the program has ended (ends a printout in progress)
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "host/sdl/window_settings.h"

namespace host::sdl {

// Opens the window. On failure, a sentence that says what is missing, such as
// "no display available (...)"; nothing is left open then.
std::optional<std::string> OpenWindow(const WindowSettings& settings);

// The host keyboard's lock states as the BIOS flag byte holds them (Scroll 10h,
// Num 20h, Caps 40h): the emulated PC starts from them.
std::uint8_t HostLockStates();

// Runs `program` on a thread of its own while this thread serves the window,
// and gives its exit code when it has ended. Closing the window, SIGTERM,
// SIGINT and SIGHUP end the program as Ctrl-Break does (exit code 255); should
// it not end within a second, the process ends with 255 there and then. An
// exception out of `program` is reported (ReportError) and gives exit code 70.
int RunInWindow(const std::function<int()>& program);

// Thrown from host::Idle when an issue was dropped on the window (a folder or
// an archive, checked as far as it can be while the program runs): the
// program's run ends there, and only the app's program catches it, to read
// that issue from its start. A window that records or replays takes no drop.
struct IssueDropped {
  std::string issue;
};

// Says `text` in the window's title for a while, and on stderr; from the
// program's thread.
void ShowMessage(const std::string& text);

// Ends a printout in progress and closes the window.
void CloseWindow();

// An error that stops the reader: "quintaro: TEXT" on stderr and, when stderr
// is not a terminal (the reader was started from a desktop launcher, whose
// output nobody sees), in a message box too, over the window when one is open.
// Returns when the box is closed. Main thread only.
void ReportError(const std::string& text);

}  // namespace host::sdl
