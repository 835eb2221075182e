#include "host/headless/headless_host.h"

#include <algorithm>
#include <system_error>

#include "host/headless/captures.h"
#include "host/headless/pointer_units.h"
#include "platform/bios_keyboard.h"
#include "platform/host_seam.h"
#include "platform/mouse_driver.h"
#include "platform/pc.h"

namespace host {
namespace {

// What holds the script at its current command.
enum class Hold {
  None,
  Wait,      // until the clock reaches `until`
  Sync,      // until the next poll for input
  Release,   // a click: release `button` at the next poll for input
  NextKeys,  // "type": the next character at the next poll for input
};

struct HeadlessState {
  HeadlessSettings settings;
  const Script* script = nullptr;
  std::size_t next = 0;  // the command to run once nothing holds
  Hold hold = Hold::None;
  std::uint64_t until = 0;
  std::uint8_t button = 0;
  std::size_t nextStroke = 0;

  std::uint64_t micros = 0;
  std::uint64_t lastInputPoll = 0;
  std::uint8_t buttons = 0;

  PrinterState printer = PrinterState::Online;
  std::uint32_t printerWritesLeft = 0;  // with FailAfter

  Captures captures;
};

HeadlessState State;

const Command& Current() { return State.script->commands[State.next]; }

void PressStroke(const KeyStroke& stroke) {
  for (const KeyEvent& event : stroke) platform::NotifyKey(event.scanCode, event.pressed);
}

void MoveMouse(const Command& command) {
  platform::NotifyMousePosition(
      DriverUnitForPixel(command.x, State.settings.pointerSpanX, platform::MouseHorizontalRange()),
      DriverUnitForPixel(command.y, State.settings.pointerSpanY, platform::MouseVerticalRange()));
}

void SetButtons(std::uint8_t buttons) {
  State.buttons = buttons;
  platform::NotifyMouseButtons(buttons);
}

// Starts the current command; returns the hold it leaves (None: done at once).
Hold Start(const Command& command) {
  switch (command.kind) {
    case CommandKind::Wait:
      State.until = State.micros + std::uint64_t{command.milliseconds} * 1000;
      return Hold::Wait;
    case CommandKind::Sync:
      return Hold::Sync;
    case CommandKind::Keys:
      PressStroke(command.strokes.front());
      State.nextStroke = 1;
      return command.strokes.size() > 1 ? Hold::NextKeys : Hold::None;
    case CommandKind::Mouse:
      MoveMouse(command);
      return Hold::None;
    case CommandKind::Click:
      SetButtons(State.buttons | command.button);
      State.button = command.button;
      return Hold::Release;
    case CommandKind::Press:
      SetButtons(State.buttons | command.button);
      return Hold::None;
    case CommandKind::Release:
      SetButtons(State.buttons & ~command.button);
      return Hold::None;
    case CommandKind::Shot:
      RecordShot(State.captures, State.settings.outDir, command.name);
      return Hold::None;
    case CommandKind::Printer:
      State.printer = command.printer;
      State.printerWritesLeft = command.writes;
      return Hold::None;
  }
  return Hold::None;
}

// Whether the current hold is over at this idle; finishes what it held back.
bool HoldEnds(bool inputPoll) {
  switch (State.hold) {
    case Hold::None:
      return true;
    case Hold::Wait:
      return State.micros >= State.until;
    case Hold::Sync:
      return inputPoll;
    case Hold::Release:
      if (!inputPoll) return false;
      SetButtons(State.buttons & ~State.button);
      return true;
    case Hold::NextKeys:
      if (!inputPoll) return false;
      PressStroke(Current().strokes[State.nextStroke++]);
      return State.nextStroke == Current().strokes.size();
  }
  return true;
}

// Runs the script as far as it goes at this idle. A command that holds is
// started here and looked at again at later idles only: a `sync` or a click
// started at a poll for input waits for the next poll.
void StepScript(bool inputPoll) {
  if (State.hold != Hold::None) {
    if (!HoldEnds(inputPoll)) return;
    State.hold = Hold::None;
    ++State.next;
  }
  const auto& commands = State.script->commands;
  while (State.next < commands.size()) {
    State.hold = Start(commands[State.next]);
    if (State.hold == Hold::Wait && State.micros >= State.until) State.hold = Hold::None;
    if (State.hold != Hold::None) return;
    ++State.next;
  }
}

void AdvanceClock(IdleReason reason, std::uint64_t untilMicros) {
  if (reason == IdleReason::Input) {
    State.micros += State.settings.inputStepMicros;
  } else {
    // A wait whose end has come already still moves time, or the program could
    // spin on it for ever.
    State.micros = std::max(untilMicros, State.micros + 1);
  }
}

}  // namespace

void BeginHeadlessRun(const HeadlessSettings& settings, const Script& script) {
  State = HeadlessState{.settings = settings, .script = &script};
  platform::PowerOn({.mousePresent = settings.mousePresent});
}

RunOutcome FinishHeadlessRun(RunEnd end, int exitCode) {
  RecordLightChanges(State.captures, platform::TakeLightChanges());
  const std::string exitText = end == RunEnd::Waiting   ? "waiting"
                               : end == RunEnd::Timeout ? "timeout"
                                                        : std::to_string(exitCode);
  RunOutcome outcome{.end = end, .exitCode = exitCode};
  outcome.capturesWritten = WriteCaptures(State.captures, State.settings.outDir, exitText);
  outcome.error = State.captures.error;
  State.script = nullptr;
  return outcome;
}

std::uint64_t Microseconds() { return State.micros; }

void Idle(IdleReason reason, std::uint64_t untilMicros) {
  const bool inputPoll = reason == IdleReason::Input;
  const bool scriptWasDone = State.hold == Hold::None && State.next == State.script->commands.size();
  AdvanceClock(reason, untilMicros);
  RecordLightChanges(State.captures, platform::TakeLightChanges());
  if (inputPoll) {
    // Only now, after the last command's keys have been read: a program that
    // polls again has nothing left to wait for.
    if (scriptWasDone) throw HeadlessStop{RunEnd::Waiting};
    State.lastInputPoll = State.micros;
  } else if (State.micros - State.lastInputPoll > State.settings.timeoutMicros) {
    throw HeadlessStop{RunEnd::Timeout};
  }
  StepScript(inputPoll);
}

bool PrinterOutput(std::span<const std::uint8_t> bytes) {
  if (State.printer == PrinterState::Offline) return false;
  if (State.printer == PrinterState::FailAfter) {
    if (State.printerWritesLeft == 0) {
      State.printer = PrinterState::Offline;
      return false;
    }
    --State.printerWritesLeft;
  }
  State.captures.printed.insert(State.captures.printed.end(), bytes.begin(), bytes.end());
  return true;
}

void RunProgram(std::string_view dosPath, std::string_view commandLine, std::string_view) {
  RecordRun(State.captures, dosPath, commandLine);
}

}  // namespace host
