// The headless host: the emulated PC on a virtual clock, driven by a script,
// with everything the program shows or sends captured to an output folder.
//
// The virtual clock counts microseconds from 0 and moves only when the program
// waits: a wait for the retrace or a delay jumps to the moment the wait can end;
// each poll for input moves it by `inputStepMicros`. The script advances at
// every such wait (host::Idle): a command acts, then may hold the script until
// its moment: a time (wait), the release of a click, or the program waiting for
// input again (sync, and after every key, move and click). A run is a pure
// function of the issue, the script and the settings.
//
// A run ends when the program ends (exit.txt: its exit code), when the program
// polls for input after the last command ("waiting"), or when the virtual clock
// runs `timeoutMicros` without any poll for input ("timeout").
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "host/common/screen_words.h"
#include "host/common/script.h"
#include "host/common/virtual_clock.h"
#include "host/headless/captures.h"
#include "platform/pc.h"
#include "platform/program.h"

namespace host {

struct HeadlessSettings {
  std::filesystem::path outDir = "headless-out";
  bool mousePresent = true;
  // The last pixel the program's pointer reaches across and down; a `mouse X Y`
  // command is turned into driver units with them.
  std::uint32_t pointerSpanX = 0;
  std::uint32_t pointerSpanY = 0;
  std::uint64_t inputStepMicros = kInputStepMicros;
  std::uint64_t timeoutMicros = 30ull * 60 * 1000000;
  ShotLimits shotLimits;
  // The program's words for its graphics screen, written beside each shot.
  DescribeGraphics describeScreen = nullptr;
};

enum class RunEnd { Exited, Waiting, Timeout };

struct RunOutcome {
  RunEnd end = RunEnd::Exited;
  int exitCode = 0;  // when Exited
  bool capturesWritten = false;
  std::string error;  // what could not be written
  // The shots the run did not take (ShotsNotTaken); empty when it took them
  // all.
  std::string shotsNotTaken;
};

// Thrown from host::Idle to stop the program; only RunHeadless catches it.
struct HeadlessStop {
  RunEnd end;
};

// How the emulated PC starts for this run: the settings, and what the script
// says about the lock keys and the mouse driver.
platform::PcSettings PcSettingsFor(const HeadlessSettings& settings, const Script& script);

// Powers the emulated PC on and makes the script the input.
void BeginHeadlessRun(const HeadlessSettings& settings, const Script& script);
// Writes the captures that are kept until the end.
RunOutcome FinishHeadlessRun(RunEnd end, int exitCode);

// Runs `program` (a function that ends only by platform::EndProgram) under the
// script and writes every capture. The current directory is the issue's.
template <typename Program>
RunOutcome RunHeadless(const HeadlessSettings& settings, const Script& script, Program program) {
  BeginHeadlessRun(settings, script);
  try {
    program();
  } catch (const platform::ProgramHalt& halt) {
    return FinishHeadlessRun(RunEnd::Exited, halt.exitCode);
  } catch (const HeadlessStop& stop) {
    return FinishHeadlessRun(stop.end, 0);
  }
  // Falling off the end, as a DOS program may, is exit code 0.
  return FinishHeadlessRun(RunEnd::Exited, 0);
}

}  // namespace host
