// The exit code with which a call ended the emulated program, for the tests of
// its endings: every ending throws platform::ProgramHalt, which this catches.
#pragma once

#include <optional>

#include "platform/program.h"

namespace test_support {

// Runs `action` and gives the exit code it ended the program with; none when
// it returned.
template <typename Action>
std::optional<int> ExitCodeOf(Action&& action) {
  try {
    action();
  } catch (const platform::ProgramHalt& halt) {
    return halt.exitCode;
  }
  return std::nullopt;
}

}  // namespace test_support
