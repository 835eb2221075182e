// How the program ends, and running another program.
//
// Every ending leaves through EndProgram, which throws ProgramHalt. Only the entry
// wrapper of an app, a test harness or a fuzz target catches it; nothing in the
// program does, and nothing below the entry wrapper uses exceptions otherwise.
#pragma once

#include <cstdint>
#include <string_view>

namespace platform {

struct ProgramHalt {
  int exitCode;
};

// Halt(exitCode): the one way the program ends.
[[noreturn]] void EndProgram(int exitCode);

// The run-time error report: "Runtime error NNN at PLACE." on the console, then
// the program ends with the error number as its exit code.
[[noreturn]] void RunError(int errorNumber, std::string_view place);

inline constexpr int kCtrlBreakExitCode = 255;

// INT 21h AH=4Bh behind SwapVectors: runs a program of the current directory with
// a command line and waits for it. A failure to start it is neither reported nor
// looked for.
void RunProgram(std::string_view path, std::string_view commandLine);

}  // namespace platform
