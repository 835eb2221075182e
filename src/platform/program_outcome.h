// How a program the PC ran went: what the reader's log of runs keeps
// (program.h) and what running one gives back (child_program.h).
#pragma once

namespace platform {

enum class ProgramResult {
  Unfinished,  // the reader ended while the program ran (a closed window, a stopped run)
  Ended,       // it ended itself, with an exit code
  Broken,      // Ctrl-Break ended it, as DOS's own handler ends a program
  Missing,     // no such file, or it could not be read
  Failed,      // not a program the PC runs, an invalid instruction, a fault
};

struct ProgramOutcome {
  ProgramResult result = ProgramResult::Unfinished;
  int exitCode = 0;
};

}  // namespace platform
