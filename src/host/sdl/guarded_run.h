// The edge of the emulated PC's thread. An exception that leaves a thread ends
// the process through std::terminate without a word, so the thread's body runs
// inside this: the program's own endings (ProgramHalt) are caught by the app's
// entry, and anything else that gets this far (memory exhausted, a fault of the
// reader's own) is caught here, to be reported by the main thread.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace host::sdl {

// The exit code of a reader that failed inside rather than ended (the value
// sysexits.h gives an internal software error).
inline constexpr int kFailureExitCode = 70;

struct GuardedEnd {
  int exitCode = 0;
  std::optional<std::string> failure;  // what went wrong, when something did
};

GuardedEnd RunGuarded(const std::function<int()>& program);

}  // namespace host::sdl
