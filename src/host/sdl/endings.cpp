#include "host/sdl/endings.h"

#include <SDL.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstring>

#if defined(QUINTARO_HOST_X11)
#include <X11/Xlib.h>
#endif

namespace host::sdl {
namespace {

constexpr int kLostDisplayExitCode = 1;

std::atomic<bool> Signalled{false};
static_assert(std::atomic<bool>::is_always_lock_free);

void OnEndSignal(int) { Signalled = true; }

#if defined(QUINTARO_HOST_X11)
// Xlib calls this when the server has gone; it must not return.
int OnLostDisplay(Display*) { EndProcessNow("lost the display", kLostDisplayExitCode); }

// A request the server refused. One that names a window that has gone is
// harmless: SDL wakes the waiting main thread with a message to the window on
// a connection of its own, and while the reader ends, the server may take the
// window's destruction from the main connection before that message. Xlib's
// own handler would end the process with 1 there, as if the display were lost.
// Any other refusal ends it too, but with _exit: the PC's thread may be in the
// middle of anything.
int OnRefusedRequest(Display*, XErrorEvent* error) {
  if (error->error_code == BadWindow || error->error_code == BadDrawable) return 0;
  EndProcessNow("the X server refused a request", kLostDisplayExitCode);
}
#endif

}  // namespace

void CatchEndSignals() {
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  struct sigaction action {};
  action.sa_handler = OnEndSignal;
  sigemptyset(&action.sa_mask);
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) sigaction(signal, &action, nullptr);
}

void WatchForLostDisplay() {
#if defined(QUINTARO_HOST_X11)
  // SDL loads the same libX11, so the handlers hold for its connections too.
  // They go in before SDL starts: SDL keeps the handler it finds and puts it
  // back as it quits, before it closes the connection that may still bring a
  // refused wake-up message; with Xlib's own handler back by then, that ended
  // the reader with 1. Without an X display Xlib is never called, and the
  // handlers wait unused.
  XSetIOErrorHandler(OnLostDisplay);
  XSetErrorHandler(OnRefusedRequest);
#endif
}

bool EndSignalled() { return Signalled; }

void EndProcessNow(const char* why, int exitCode) {
  // Only async-signal-safe calls: this may run anywhere.
  constexpr char kPrefix[] = "quintaro: ";
  [[maybe_unused]] auto written = write(STDERR_FILENO, kPrefix, sizeof kPrefix - 1);
  written = write(STDERR_FILENO, why, std::strlen(why));
  written = write(STDERR_FILENO, "\n", 1);
  _exit(exitCode);
}

}  // namespace host::sdl
