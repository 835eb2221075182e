#include "host/common/recorder.h"

#include <array>
#include <cinttypes>
#include <cstdio>

#include "host/common/key_names.h"
#include "host/common/owned_file.h"
#include "host/common/script.h"
#include "platform/clock.h"
#include "platform/input_tap.h"
#include "platform/mouse_driver.h"

namespace host {
namespace {

// name in the script, mask bit
struct ButtonName {
  const char* name;
  std::uint8_t bit;
};
constexpr auto kButtonNames = std::to_array<ButtonName>({
    {"left", platform::kLeftButton},
    {"right", platform::kRightButton},
    {"middle", platform::kMiddleButton},
});

struct RecorderState {
  OwnedFile file;
  std::filesystem::path path;
  std::optional<std::uint64_t> lastMoment;  // of the last `at` line written
  std::uint8_t buttons = 0;
  // The printer as the record has it, and the lines it took at the moment
  // `printerMoment`.
  bool printerOnline = true;
  std::uint64_t printerMoment = 0;
  std::uint32_t linesAtMoment = 0;
  bool failed = false;
};
RecorderState State;

void WriteLine(const std::string& line) {
  if (!State.file) return;
  const bool written = std::fputs((line + "\n").c_str(), State.file.get()) >= 0 &&
                       std::fflush(State.file.get()) == 0;
  if (!written) State.failed = true;
}

// Every line after the head belongs to a moment; consecutive lines of one
// moment share its `at`.
void WriteAtMoment(const std::string& line) {
  const std::uint64_t now = platform::Microseconds();
  if (State.lastMoment != now) {
    std::array<char, 40> moment{};
    std::snprintf(moment.data(), moment.size(), "at %" PRIu64 ".%06" PRIu64, now / 1'000'000,
                  now % 1'000'000);
    WriteLine(moment.data());
    State.lastMoment = now;
  }
  WriteLine(line);
}

void RecordButtons(std::uint8_t buttons) {
  for (const ButtonName& button : kButtonNames) {
    const bool was = (State.buttons & button.bit) != 0;
    const bool is = (buttons & button.bit) != 0;
    if (was != is) WriteAtMoment(std::string(is ? "press " : "release ") + button.name);
  }
  State.buttons = buttons;
}

// The record's printer commands act at a moment, before the lines written
// after it: a printer that fails after taking some lines of that moment is
// "fail-after" those lines.
void RecordPrinterAnswer(bool delivered) {
  const std::uint64_t now = platform::Microseconds();
  if (State.printerMoment != now) {
    State.printerMoment = now;
    State.linesAtMoment = 0;
  }
  if (delivered != State.printerOnline) {
    State.printerOnline = delivered;
    if (delivered) {
      WriteAtMoment("printer online");
    } else if (State.linesAtMoment == 0) {
      WriteAtMoment("printer offline");
    } else {
      WriteAtMoment("printer fail-after " + std::to_string(State.linesAtMoment));
    }
  }
  if (delivered) ++State.linesAtMoment;
}

void Record(const platform::ReceivedInput& input) {
  switch (input.kind) {
    case platform::ReceivedInput::Kind::Key:
      WriteAtMoment((input.pressed ? "down " : "up ") + KeyName(input.scanCode));
      break;
    case platform::ReceivedInput::Kind::Pointer:
      WriteAtMoment("pointer " + std::to_string(input.x) + " " + std::to_string(input.y));
      break;
    case platform::ReceivedInput::Kind::Buttons: RecordButtons(input.buttons); break;
    case platform::ReceivedInput::Kind::Printer: RecordPrinterAnswer(input.delivered); break;
  }
}

}  // namespace

std::optional<std::string> StartRecording(const std::filesystem::path& file,
                                          const platform::PcSettings& pc) {
  State = RecorderState{};
  State.file.reset(std::fopen(file.c_str(), "w"));
  if (!State.file) return "cannot write the record " + file.string();
  State.path = file;
  WriteLine("# A reading recorded by quintaro: every input the emulated PC received, at the");
  WriteLine("# moment of its clock it received it. Replay it with");
  WriteLine(
      "#   quintaro-headless --script FILE ISSUE_DIR   or   quintaro --replay FILE ISSUE_DIR");
  WriteLine("locks " + LockLetters(pc.lockStates));
  WriteLine("held-button " + std::string(HeldButtonWord(pc.heldButtons)));
  if (!pc.mousePresent) WriteLine("no-mouse");
  platform::SetInputTap(Record);
  return std::nullopt;
}

bool Recording() { return State.file != nullptr; }

void RecordShotTaken(std::string_view name) { WriteAtMoment("shot " + std::string(name)); }

void RecordClose() { WriteAtMoment("close"); }

std::optional<std::string> StopRecording() {
  if (!State.file) return std::nullopt;
  platform::SetInputTap(nullptr);
  const bool closed = std::fclose(State.file.release()) == 0;
  const bool failed = State.failed || !closed;
  const std::filesystem::path path = State.path;
  State = RecorderState{};
  if (failed) return "the record " + path.string() + " could not be written whole";
  return std::nullopt;
}

}  // namespace host
