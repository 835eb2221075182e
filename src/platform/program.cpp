// How the program ends (INT 21h AH=4Ch, terminate with a return code) and how
// it runs another one (INT 21h AH=4Bh, load and execute: child_program.h). The
// run-time library's error report, "Runtime error NNN at PLACE.", goes to the console before the
// end; on the PC the place was the code address, here the caller names itself.
#include "platform/program.h"

#include <string>

#include "platform/child_program.h"
#include "platform/console.h"

namespace platform {

// INT 21h AH=4Ch: terminate. The halt unwinds to the entry wrapper, which hands
// the code to the host.
void EndProgram(int exitCode) { throw ProgramHalt{exitCode}; }

namespace {
struct ProgramState {
  std::vector<ProgramRun> runs;
  std::optional<StopReport> stop;
  std::optional<FileDamage> damage;
};
ProgramState State;
}  // namespace

void RunError(int errorNumber, std::string_view place, std::string_view file) {
  State.stop = StopReport{.errorNumber = errorNumber,
                          .place = std::string(place),
                          .file = std::string(file),
                          .message = {}};
  std::string report = "Runtime error ";
  // Three digits with leading zeros; error numbers run from 1 to 255.
  report += static_cast<char>('0' + errorNumber / 100 % 10);
  report += static_cast<char>('0' + errorNumber / 10 % 10);
  report += static_cast<char>('0' + errorNumber % 10);
  report += " at ";
  report += place;
  report += '.';
  ConsoleWriteLine(report);
  EndProgram(errorNumber);
}

const std::optional<StopReport>& LastStop() { return State.stop; }

void NoteDamagedFile(std::string_view file, std::string_view message) {
  State.stop = StopReport{
      .errorNumber = 0, .place = {}, .file = std::string(file), .message = std::string(message)};
}

const std::optional<FileDamage>& FirstDamage() { return State.damage; }

void NoteDamage(std::string_view file, std::string_view what) {
  if (!State.damage)
    State.damage = FileDamage{.file = std::string(file), .what = std::string(what)};
}

// INT 21h AH=4Bh AL=0: load and execute; the caller goes on whatever happens.
void RunProgram(std::string_view path, std::string_view commandLine) {
  State.runs.push_back({std::string(path), std::string(commandLine), {}});
  const ProgramOutcome outcome = RunChildProgram(path);
  State.runs.back().outcome = outcome;
}

const std::vector<ProgramRun>& ProgramRuns() { return State.runs; }

std::string OutcomeText(const ProgramOutcome& outcome) {
  switch (outcome.result) {
    case ProgramResult::Ended: return "ended " + std::to_string(outcome.exitCode);
    case ProgramResult::Missing: return "missing";
    case ProgramResult::Failed: return "failed";
    default: return "unfinished";
  }
}

void ResetPrograms() { State = ProgramState{}; }

}  // namespace platform
