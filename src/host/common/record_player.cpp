#include "host/common/record_player.h"

#include <algorithm>
#include <vector>

#include "host/common/recorded_input.h"
#include "platform/bios_keyboard.h"
#include "platform/mouse_driver.h"

namespace host {
namespace {

struct PlayerState {
  Commands commands;
  std::size_t next = 0;
  std::vector<std::uint16_t> heldKeys;
  std::uint8_t buttons = 0;
  bool playing = false;
};
PlayerState State;

void TrackHeldKey(const Command& command) {
  auto& held = State.heldKeys;
  const auto place = std::find(held.begin(), held.end(), command.scanCode);
  if (command.kind == CommandKind::Down && place == held.end()) held.push_back(command.scanCode);
  if (command.kind == CommandKind::Up && place != held.end()) held.erase(place);
}

}  // namespace

std::optional<std::string> PlaybackProblem(const Script& script) {
  for (const Command& command : script.commands) {
    const bool playable = IsRecordedInput(command) || command.kind == CommandKind::At ||
                          command.kind == CommandKind::Shot || command.kind == CommandKind::Printer;
    if (!playable) {
      return "line " + std::to_string(command.line) +
             ": only a record plays back as it goes (at, down, up, pointer, press, release, "
             "shot, printer, close); quintaro-headless runs any script";
    }
  }
  return std::nullopt;
}

Script ParsePlayback(std::string_view text) {
  Script script = ParseScript(text);
  if (script.error.empty()) {
    if (auto problem = PlaybackProblem(script)) script.error = *problem;
  }
  return script;
}

void StartPlayback(const Script& script) {
  State = PlayerState{.commands = script.commands, .playing = true};
}

bool PlayingBack() { return State.playing; }

void PlayDueInput(std::uint64_t now) {
  while (State.playing && State.next < State.commands.size()) {
    const Command& command = State.commands[State.next];
    if (command.kind == CommandKind::At && command.moment > now) return;
    ++State.next;
    // A moment passed, a shot taken then, or the printer's state then: the
    // printer played back is the host's own.
    if (!IsRecordedInput(command)) continue;
    TrackHeldKey(command);
    ApplyRecordedInput(command, State.buttons);
  }
  State.playing = false;
}

void StopPlayback() {
  if (!State.playing) return;
  for (const std::uint16_t code : State.heldKeys) platform::NotifyKey(code, false);
  if (State.buttons != 0) platform::NotifyMouseButtons(0);
  State = PlayerState{};
}

}  // namespace host
