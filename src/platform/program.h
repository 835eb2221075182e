// How the program ends, and running another program.
//
// Every ending leaves through EndProgram, which throws ProgramHalt. Only the entry
// wrapper of an app, a test harness or a fuzz target catches it; nothing in the
// program does, and nothing below the entry wrapper uses exceptions otherwise.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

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
// a command line and waits for it. The PC runs .COM programs on its own
// processor (child_program.h). How the run went is neither reported to the
// caller nor looked at; it is kept for the hosts' logs.
void RunProgram(std::string_view path, std::string_view commandLine);

enum class ProgramResult {
  Unfinished,  // the reader ended while the program ran (Ctrl-Break, a closed window)
  Ended,       // it ended itself, with an exit code
  Missing,     // no such file, or it could not be read
  Failed,      // not a program the PC runs, an invalid instruction, a fault
};
struct ProgramOutcome {
  ProgramResult result = ProgramResult::Unfinished;
  int exitCode = 0;
};
struct ProgramRun {
  std::string path;
  std::string commandLine;
  ProgramOutcome outcome;
};
// Every run since power-on, oldest first.
const std::vector<ProgramRun>& ProgramRuns();
// "ended 0", "missing", "failed", "unfinished".
std::string OutcomeText(const ProgramOutcome& outcome);
// Cold start: no run yet.
void ResetPrograms();

}  // namespace platform
