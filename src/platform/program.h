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

#include "platform/program_outcome.h"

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

struct ProgramRun {
  std::string path;
  std::string commandLine;
  ProgramOutcome outcome;
};
// Whether the program the PC runs is at work: its last slice ran out of
// instructions (or of time, paying for its services' work) without asking
// for input. Its slices still end in an idle for input, so that keys and
// Ctrl-Break reach it, but a host does not take them for the program waiting.
bool ProgramAtWork();
// Every run since power-on, oldest first.
const std::vector<ProgramRun>& ProgramRuns();
// "ended 0", "break", "missing", "failed", "unfinished".
std::string OutcomeText(const ProgramOutcome& outcome);
// Cold start: no run yet.
void ResetPrograms();

}  // namespace platform
