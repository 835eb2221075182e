#include "host/sdl/guarded_run.h"

#include <exception>

namespace host::sdl {

GuardedEnd RunGuarded(const std::function<int()>& program) {
  try {
    return GuardedEnd{program(), std::nullopt};
  } catch (const std::exception& error) {
    return GuardedEnd{kFailureExitCode, std::string(error.what())};
  } catch (...) {
    return GuardedEnd{kFailureExitCode, std::string("an exception of unknown type")};
  }
}

}  // namespace host::sdl
