// How the world ends the reader. SIGTERM, SIGINT and SIGHUP ask the program to
// end as closing the window does. A lost display ends the process at once with
// one line on stderr: nothing can be drawn any more, and the emulated PC's
// thread may be waiting in the middle of anything, so the process leaves with
// _exit, running no destructor that could wait for it. Inside host/sdl only.
#pragma once

namespace host::sdl {

// Before SDL starts (so SDL installs no signal handlers of its own).
void CatchEndSignals();
// Before SDL starts too: what Xlib does when the connection breaks, or the
// server refuses a request (a message to a window that has gone is let be).
void WatchForLostDisplay();

// A signal asked the program to end.
bool EndSignalled();

// Writes "quintaro: WHY" and ends the process at once.
[[noreturn]] void EndProcessNow(const char* why, int exitCode);

}  // namespace host::sdl
