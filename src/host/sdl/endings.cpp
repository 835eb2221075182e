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

// Xlib's own handler of a failed request prints it and calls exit, whose
// destructors then run under the PC's thread, still busy: a crash. A failed
// request is the server refusing one call, not a lost connection; it is
// reported and the window goes on.
int OnProtocolError(Display*, XErrorEvent* error) {
  std::fprintf(stderr, "quintaro: the X server refused a request (error %d, request %d.%d)\n",
               error->error_code, error->request_code, error->minor_code);
  return 0;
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
  // SDL loads the same libX11, so the handler holds for its connection too.
  if (std::strcmp(SDL_GetCurrentVideoDriver(), "x11") == 0) {
    XSetIOErrorHandler(OnLostDisplay);
    XSetErrorHandler(OnProtocolError);
  }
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
