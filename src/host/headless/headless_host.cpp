#include "host/headless/headless_host.h"

#include <algorithm>

#include "host/common/input_pacing.h"
#include "host/common/pointer_units.h"
#include "host/common/recorded_input.h"
#include "host/common/recorder.h"
#include "host/common/settle_watch.h"
#include "host/common/virtual_clock.h"
#include "host/headless/captures.h"
#include "platform/bios_keyboard.h"
#include "platform/host_seam.h"
#include "platform/mouse_driver.h"
#include "platform/pc.h"
#include "platform/program.h"

namespace host {
namespace {

// What holds the script at its current command.
enum class Hold {
  None,
  Wait,     // until the clock reaches `until`
  Release,  // a click: release `button` once the program has seen it (kPollsToReadInput)
  Settle,   // until the program waits for input; then the next character, if any
  Pause,    // until the program waits out a delay of its own
  End,      // the script has run out: the run stops once the program waits
};

struct HeadlessState {
  HeadlessSettings settings;
  const Script* script = nullptr;
  std::size_t next = 0;  // the command that runs or holds
  std::size_t nextStroke = 0;
  Hold hold = Hold::None;
  std::uint64_t holdStart = 0;
  std::uint64_t until = 0;
  std::uint64_t releasePoll = 0;
  std::uint8_t button = 0;

  std::uint64_t micros = 0;
  std::uint64_t lastInputPoll = 0;
  std::uint64_t inputPolls = 0;
  SettleWatch settling;  // restarted by each action of the script
  bool pausing = false;  // at this idle the program waits out a delay of its own
  std::uint8_t buttons = 0;

  PrinterState printer = PrinterState::Online;
  std::uint32_t printerWritesLeft = 0;  // with FailAfter

  Captures captures;
};

HeadlessState State;

Command Current() { return State.script->commands[State.next]; }

bool NextIsPause() {
  const auto& commands = State.script->commands;
  return State.next + 1 < commands.size() && commands[State.next + 1].kind == CommandKind::Pause;
}

void HoldScript(Hold hold) {
  State.hold = hold;
  State.holdStart = State.micros;
  State.settling.Restart();
}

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

// Runs the current command; its hold, if it leaves one, is set.
void Start(const Command& command) {
  switch (command.kind) {
    case CommandKind::Wait:
      State.until = State.micros + std::uint64_t{command.milliseconds} * 1000;
      HoldScript(Hold::Wait);
      break;
    case CommandKind::Sync: HoldScript(Hold::Settle); break;
    case CommandKind::Pause:
      if (!State.pausing) HoldScript(Hold::Pause);
      break;
    case CommandKind::Keys:
      PressStroke(command.strokes.front());
      State.nextStroke = 1;
      HoldScript(Hold::Settle);
      break;
    case CommandKind::Mouse:
      MoveMouse(command);
      HoldScript(Hold::Settle);
      break;
    case CommandKind::Click:
      SetButtons(State.buttons | command.button);
      State.button = command.button;
      State.releasePoll = State.inputPolls + kPollsToReadInput;
      HoldScript(Hold::Release);
      break;
    case CommandKind::Shot:
      if (RecordShot(State.captures, State.settings.outDir, command.name,
                     State.settings.describeScreen) &&
          Recording()) {
        RecordShotTaken(command.name);
      }
      break;
    case CommandKind::Printer:
      State.printer = command.printer;
      State.printerWritesLeft = command.writes;
      break;
    case CommandKind::At:
      State.until = command.moment;
      HoldScript(Hold::Wait);
      break;
    case CommandKind::Press:
    case CommandKind::Release:
    case CommandKind::Down:
    case CommandKind::Up:
    case CommandKind::Pointer:
    case CommandKind::Close: ApplyRecordedInput(command, State.buttons); break;
  }
}

// Whether the current hold ends at this idle; does what the hold kept back.
bool HoldEnds() {
  switch (State.hold) {
    case Hold::None: return true;
    case Hold::Wait: return State.micros >= State.until;
    case Hold::Pause: return State.pausing;
    case Hold::Release:
      if (State.inputPolls >= State.releasePoll) {
        SetButtons(State.buttons & ~State.button);
        HoldScript(Hold::Settle);
      }
      return false;
    case Hold::Settle:
      // An input followed by `pause` is done when the program rests in a delay
      // of its own: Esc in the menu never asks for input again, but the
      // closing picture's second on screen can be looked at.
      if (State.pausing && NextIsPause()) return true;
      if (!State.settling.Settled()) return false;
      if (Current().kind == CommandKind::Keys && State.nextStroke < Current().strokes.size()) {
        PressStroke(Current().strokes[State.nextStroke++]);
        HoldScript(Hold::Settle);
        return false;
      }
      return true;
    case Hold::End:
      if (State.settling.Settled()) throw HeadlessStop{RunEnd::Waiting};
      return false;
  }
  return true;
}

// Runs the script as far as it goes at this idle.
void StepScript() {
  const auto& commands = State.script->commands;
  for (;;) {
    if (!HoldEnds()) break;
    if (State.hold != Hold::None) {
      State.hold = Hold::None;
      ++State.next;
    }
    if (State.next == commands.size()) {
      HoldScript(Hold::End);
      break;
    }
    Start(commands[State.next]);
    if (State.hold == Hold::None) ++State.next;
  }
  // A program that never settles (a button held over a scrolling window) would
  // hold the script for ever.
  const bool awaitsProgram =
      State.hold == Hold::Settle || State.hold == Hold::Pause || State.hold == Hold::End;
  if (awaitsProgram && State.micros - State.holdStart > State.settings.timeoutMicros) {
    throw HeadlessStop{RunEnd::Timeout};
  }
}

}  // namespace

platform::PcSettings PcSettingsFor(const HeadlessSettings& settings, const Script& script) {
  return {.mousePresent = settings.mousePresent && !script.noMouse,
          .lockStates = script.lockStates.value_or(0),
          .heldButtons = HeldButtonsOf(script)};
}

void BeginHeadlessRun(const HeadlessSettings& settings, const Script& script) {
  State = HeadlessState{.settings = settings, .script = &script};
  StartCaptures(State.captures, settings.outDir, settings.shotLimits);
  platform::PowerOn(PcSettingsFor(settings, script));
}

RunOutcome FinishHeadlessRun(RunEnd end, int exitCode) {
  RecordLightChanges(State.captures, platform::TakeLightChanges());
  const std::string exitText = end == RunEnd::Waiting   ? "waiting"
                               : end == RunEnd::Timeout ? "timeout"
                                                        : std::to_string(exitCode);
  RunOutcome outcome{.end = end, .exitCode = exitCode};
  outcome.capturesWritten = WriteCaptures(State.captures, State.settings.outDir, exitText);
  outcome.error = State.captures.error;
  outcome.shotsNotTaken = ShotsNotTaken(State.captures.shotsCut, State.captures.shotLimits);
  State.script = nullptr;
  return outcome;
}

std::uint64_t Microseconds() { return State.micros; }

void Idle(IdleReason reason, std::uint64_t untilMicros) {
  State.pausing = reason == IdleReason::Delay;
  IdleOnVirtualClock(reason, untilMicros, State.micros, State.settings.inputStepMicros);
}

// The headless host's part of the idle (host/common/virtual_clock.h): no real
// time to keep to, and the script is its input.

void PaceVirtualClock(std::uint64_t, std::uint64_t next) { State.micros = next; }

void ServeIdle(IdleReason reason, std::uint64_t now, bool) {
  if (reason == IdleReason::Input) {
    // A program the PC runs at work is not waiting for input: the time guard
    // ends one that never asks, however long the script waits.
    if (!platform::ProgramAtWork()) State.lastInputPoll = now;
    ++State.inputPolls;
  }
  // The script's input is given after the count, and restarts it.
  State.settling.Count(reason, false);
  RecordLightChanges(State.captures, platform::TakeLightChanges());
  if (now - State.lastInputPoll > State.settings.timeoutMicros) throw HeadlessStop{RunEnd::Timeout};
  StepScript();
}

bool PrinterOutput(std::span<const std::uint8_t> bytes) {
  if (!PrinterHasRoom(State.captures, bytes.size())) State.printer = PrinterState::Offline;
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

}  // namespace host
