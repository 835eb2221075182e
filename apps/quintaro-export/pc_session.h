// One step of the export run on the emulated PC. The reader's own code ends
// the program where something fails (a missing pack, a damaged archive); for
// the export that ends one article, not the run. So each step runs here: a
// halt is caught and the PC is powered on again, and the console lines the
// step wrote are kept as the words the reader would have shown.
#pragma once

#include <string>

#include "platform/program.h"

namespace edition {

struct PcStep {
  bool halted = false;
  int exitCode = 0;     // the halt's, when halted
  std::string console;  // what the step wrote to the console, line ends as LF
};

// The PC's cold start for the export: no mouse, nothing else attached.
void PowerOnForExport();

// The console's non-empty lines joined by "; "; empty when there are none.
std::string ConsoleWords(const std::string& console);

// Why a step ended the program: the last line it wrote (the run-time error
// report, the archive's message without the "Returning to DOS" that follows
// it, since the export goes on), else its exit code.
std::string HaltWords(const PcStep& step);

// Helpers of RunOnPc.
std::size_t ConsoleTranscriptSize();
std::string ConsoleSince(std::size_t offset);

template <typename Step>
PcStep RunOnPc(Step step) {
  const std::size_t before = ConsoleTranscriptSize();
  PcStep result;
  try {
    step();
  } catch (const platform::ProgramHalt& halt) {
    result.halted = true;
    result.exitCode = halt.exitCode;
  }
  result.console = ConsoleSince(before);
  if (result.halted) PowerOnForExport();
  return result;
}

}  // namespace edition
