// When the program has settled into waiting for input: the rule every host
// follows before it calls the reader idle (the headless script's `sync`, the
// window's --verbose "waiting for input", the page's tests and its service
// worker). A program that comes back to its wait for input polls once or twice
// on the way (throwing away type-ahead keys, waiting for the buttons to be up
// after Esc) before it settles in its loop; this many polls in a row, with no
// wait for the retrace or a delay and no input between them, mean it waits.
// The idle between two slices of a program the PC runs that is at work
// (platform::ProgramAtWork) is no poll for input either.
#pragma once

#include "platform/host_seam.h"

namespace host {

inline constexpr int kSettledPolls = 3;

class SettleWatch {
 public:
  // Counts an idle; `gaveKeysOrButtons` when the host gave the PC a key or a
  // button at it. The program is busy then, and while keys wait in its
  // type-ahead buffer (a loop that reads the mouse each pass polls between two
  // keys); a pointer move is no work to wait for. True at the idle that
  // settles.
  bool Count(IdleReason reason, bool gaveKeysOrButtons);
  // Something happened that the program has still to answer.
  void Restart() { quietPolls_ = 0; }
  bool Settled() const { return quietPolls_ >= kSettledPolls; }

 private:
  int quietPolls_ = 0;
};

}  // namespace host
