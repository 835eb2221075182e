// How the program ends, and running another program.
//
// Every ending leaves through EndProgram, which throws ProgramHalt. Only the entry
// wrapper of an app, a test harness or a fuzz target catches it; nothing in the
// program does, and nothing below the entry wrapper uses exceptions otherwise.
#pragma once

#include <cstdint>
#include <optional>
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
// the program ends with the error number as its exit code. `file`: the file
// the caller was reading, when it names it; the console does not show it, the
// stop report below keeps it.
[[noreturn]] void RunError(int errorNumber, std::string_view place, std::string_view file = {});

// How the program stopped on a file it could not read, for a host to tell a
// person in plain words: a run-time error (its number and place, and the file
// when the caller named it), or an ending the program words itself on the
// console (a damaged archive: the file and that message, exit code 0).
struct StopReport {
  int errorNumber = 0;  // 0: the program's own ending
  std::string place;
  std::string file;     // the name the program opened it by; empty when unknown
  std::string message;  // the program's own words, code page 437; may repeat outside bytes
};
// The report of this run's stop, if it stopped so.
const std::optional<StopReport>& LastStop();
// Notes that the program is about to end on damage in `file`, saying `message`.
void NoteDamagedFile(std::string_view file, std::string_view message);

// Damage the program reads past without stopping (a resource its pack does not
// hold, or holds cut short; an archive member it cannot unpack: the screen
// stays blank where it should show), for a host to tell a person: the first
// such of this run.
struct FileDamage {
  std::string file;  // the name the program opened it by
  std::string what;  // "has no MAIN.VGA", in the program's words
};
const std::optional<FileDamage>& FirstDamage();
void NoteDamage(std::string_view file, std::string_view what);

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
// Cold start: no run yet, no stop reported.
void ResetPrograms();

}  // namespace platform
