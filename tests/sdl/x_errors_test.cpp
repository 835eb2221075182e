// What the window does with a request the X server refuses, on a real server
// (x_errors_test.sh starts an Xvfb for it). SDL wakes its waiting main thread
// with a message to the window on a connection of its own; while the reader
// ends, the server may destroy the window before it takes that message, and
// Xlib's own handler then ended the reader with 1, as if the display had gone.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "host/sdl/endings.h"

// After GoogleTest: Xlib's macros (None, Bool) would rename its names.
#include <X11/Xlib.h>

namespace host::sdl {
namespace {

class XErrors : public testing::Test {
 protected:
  void SetUp() override {
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no X server";
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    WatchForLostDisplay();  // as the window does, before SDL starts
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    // A connection of its own, as SDL's for waking.
    other_ = XOpenDisplay(nullptr);
    ASSERT_NE(other_, nullptr);
  }
  void TearDown() override {
    if (other_ != nullptr) XCloseDisplay(other_);
    SDL_Quit();
  }

  // A message to `window`, sent but not yet answered.
  void Post(Window window) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.format = 32;
    XSendEvent(other_, window, False, NoEventMask, &event);
    XFlush(other_);
  }
  // A message to `window`, waited for until the server has answered.
  void SendTo(Window window) {
    Post(window);
    XSync(other_, False);
  }
  Window GoneWindow() {
    const Window gone = XCreateSimpleWindow(other_, DefaultRootWindow(other_), 0, 0, 8, 8, 0, 0, 0);
    XDestroyWindow(other_, gone);
    return gone;
  }

  Display* other_ = nullptr;
};

TEST_F(XErrors, AMessageToAWindowThatHasGoneEndsNothing) {
  const Window gone = GoneWindow();
  SendTo(gone);
  SendTo(gone);  // and again: the handler stays
  SUCCEED() << "still running";
}

// The reader's last moments: SDL quits and puts back the handler it found
// while the refusal of a wake-up message is still on its way. On a busy
// machine that ended the window test's run with 1 after a clean end.
TEST_F(XErrors, AMessageRefusedWhileSdlQuitsEndsNothing) {
  Post(GoneWindow());
  SDL_Quit();
  XSync(other_, False);  // the refusal is read now
  SUCCEED() << "still running";
}

TEST_F(XErrors, AnyOtherRefusalEndsTheReaderWithOneLine) {
  EXPECT_EXIT(
      {
        // A window of width 0 is a bad value. (A connection of the child's
        // own: the parent's stays in step with its server.)
        Display* own = XOpenDisplay(nullptr);
        XCreateSimpleWindow(own, DefaultRootWindow(own), 0, 0, 0, 0, 0, 0, 0);
        XSync(own, False);
      },
      testing::ExitedWithCode(1), "^quintaro: the X server refused a request\n$");
}

}  // namespace
}  // namespace host::sdl
