#include "host/common/script.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>
#include <variant>

#include "platform/mouse_driver.h"
#include "printable/printable_text.h"

namespace host {
namespace {

// A word of the script as an error message repeats it: safe for a terminal,
// and cut short, since a line may be megabytes long.
std::string Quoted(std::string_view word) {
  constexpr std::size_t kShown = 40;
  const std::string shown = printable::PrintableText(word.substr(0, kShown));
  return "\"" + shown + (word.size() > kShown ? "...\"" : "\"");
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// Splits off the first word; `rest` keeps what follows the one blank after it.
std::string_view TakeWord(std::string_view& rest) {
  std::size_t end = 0;
  while (end < rest.size() && !IsBlank(rest[end])) ++end;
  const std::string_view word = rest.substr(0, end);
  rest.remove_prefix(end < rest.size() ? end + 1 : end);
  return word;
}

std::vector<std::string_view> Words(std::string_view text) {
  std::vector<std::string_view> words;
  text = Trim(text);
  while (!text.empty()) {
    words.push_back(TakeWord(text));
    text = Trim(text);
  }
  return words;
}

// Whether `c` can be typed, asked of the key map once for every byte value:
// a line of "type" may be megabytes long.
bool IsTypeable(char c) {
  static const std::array<bool, 256> kTypeable = [] {
    std::array<bool, 256> typeable{};
    for (std::size_t byte = 0; byte < typeable.size(); ++byte)
      typeable[byte] = KeyStrokeForCharacter(static_cast<char>(byte)).has_value();
    return typeable;
  }();
  return kTypeable[static_cast<unsigned char>(c)];
}

std::optional<std::uint32_t> Number(std::string_view word) {
  std::uint32_t value = 0;
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  if (error != std::errc{} || end != word.data() + word.size()) return std::nullopt;
  return value;
}

std::optional<std::uint8_t> Button(std::string_view word) {
  if (word == "left") return platform::kLeftButton;
  if (word == "right") return platform::kRightButton;
  if (word == "middle") return platform::kMiddleButton;
  return std::nullopt;
}

// Shots become files in the output folder: a name is a plain file name there,
// never a path.
bool IsShotName(std::string_view name) {
  if (name.empty() || name.front() == '.') return false;
  for (const char c : name) {
    const bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                         (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.';
    if (!allowed) return false;
  }
  return true;
}

// Seconds with up to six decimals, as microseconds: "12.5" is 12500000.
std::optional<std::uint64_t> Moment(std::string_view word) {
  const std::size_t point = word.find('.');
  const std::string_view whole = word.substr(0, point);
  const std::string_view fraction = point == std::string_view::npos ? "" : word.substr(point + 1);
  constexpr std::size_t kDecimals = 6;
  const bool digitsOnly =
      std::all_of(fraction.begin(), fraction.end(), [](char c) { return c >= '0' && c <= '9'; });
  if (fraction.size() > kDecimals || !digitsOnly) return std::nullopt;
  if (point != std::string_view::npos && fraction.empty()) return std::nullopt;
  const auto seconds = Number(whole);
  if (!seconds) return std::nullopt;
  std::uint64_t micros = 0;
  for (std::size_t i = 0; i < kDecimals; ++i) {
    micros =
        micros * 10 + (i < fraction.size() ? static_cast<std::uint64_t>(fraction[i] - '0') : 0);
  }
  return std::uint64_t{*seconds} * 1'000'000 + micros;
}

// One command from a line that is neither blank nor a comment, or an error text.
std::variant<Command, std::string> ParseCommand(std::string_view text, int line) {
  std::string_view rest = text;
  const std::string_view verb = TakeWord(rest);
  const auto args = Words(rest);
  Command command{.kind = CommandKind::Sync, .line = line};

  if (verb == "wait") {
    const auto ms = args.size() == 1 ? Number(args[0]) : std::nullopt;
    if (!ms) return std::string("wait needs a number of milliseconds");
    command.kind = CommandKind::Wait;
    command.milliseconds = *ms;
  } else if (verb == "sync" || verb == "pause") {
    if (!args.empty()) return std::string(verb) + " takes nothing after it";
    if (verb == "pause") command.kind = CommandKind::Pause;
  } else if (verb == "key") {
    // Several names go down in one instant, as fast as a held key repeats: the
    // program finds them all in its type-ahead buffer.
    if (args.empty()) return std::string("key needs a key name");
    for (const std::string_view name : args) {
      if (!KeyStrokeForName(name)) return "unknown key " + Quoted(name);
    }
    command.kind = CommandKind::Keys;
    command.strokes = Strokes::Together(Trim(rest));
  } else if (verb == "type") {
    if (rest.empty()) return std::string("type needs text");
    for (const char c : rest) {
      if (!IsTypeable(c)) return "cannot type character code " + std::to_string(c & 0xFF);
    }
    command.kind = CommandKind::Keys;
    command.strokes = Strokes::Typed(rest);
  } else if (verb == "mouse") {
    const auto x = args.size() == 2 ? Number(args[0]) : std::nullopt;
    const auto y = args.size() == 2 ? Number(args[1]) : std::nullopt;
    if (!x || !y) return std::string("mouse needs a pixel position X Y");
    command.kind = CommandKind::Mouse;
    command.x = *x;
    command.y = *y;
  } else if (verb == "click" || verb == "press" || verb == "release") {
    const auto button = args.size() == 1                  ? Button(args[0])
                        : args.empty() && verb == "click" ? Button("left")
                                                          : std::nullopt;
    if (!button) return std::string(verb) + " needs left, right or middle";
    command.kind = verb == "click"   ? CommandKind::Click
                   : verb == "press" ? CommandKind::Press
                                     : CommandKind::Release;
    command.button = *button;
  } else if (verb == "shot") {
    if (args.size() != 1 || !IsShotName(args[0])) {
      return std::string("shot needs a name of letters, digits, '_', '-' and '.'");
    }
    command.kind = CommandKind::Shot;
    command.name = args[0];
  } else if (verb == "printer") {
    command.kind = CommandKind::Printer;
    if (args.size() == 1 && args[0] == "online") {
      command.printer = PrinterState::Online;
    } else if (args.size() == 1 && args[0] == "offline") {
      command.printer = PrinterState::Offline;
    } else if (args.size() == 2 && args[0] == "fail-after" && Number(args[1])) {
      command.printer = PrinterState::FailAfter;
      command.writes = *Number(args[1]);
    } else {
      return std::string("printer needs online, offline or fail-after N");
    }
  } else if (verb == "at") {
    const auto moment = args.size() == 1 ? Moment(args[0]) : std::nullopt;
    if (!moment) return std::string("at needs a moment in seconds, such as 12.345678");
    command.kind = CommandKind::At;
    command.moment = *moment;
  } else if (verb == "down" || verb == "up") {
    const auto code = args.size() == 1 ? ScanCodeForKey(args[0]) : std::nullopt;
    if (!code) return std::string(verb) + " needs one key: a key name or a scan code such as 0x1D";
    command.kind = verb == "down" ? CommandKind::Down : CommandKind::Up;
    command.scanCode = *code;
  } else if (verb == "pointer") {
    const auto x = args.size() == 2 ? Number(args[0]) : std::nullopt;
    const auto y = args.size() == 2 ? Number(args[1]) : std::nullopt;
    constexpr std::uint32_t kUnitLimit = 0x7FFF;
    if (!x || !y || *x > kUnitLimit || *y > kUnitLimit) {
      return std::string("pointer needs a driver position X Y");
    }
    command.kind = CommandKind::Pointer;
    command.x = *x;
    command.y = *y;
  } else if (verb == "close") {
    if (!args.empty()) return std::string("close takes nothing after it");
    command.kind = CommandKind::Close;
  } else {
    return "unknown command " + Quoted(verb);
  }
  return command;
}

// Lines that may hold a command, and the bytes of the words of those that
// keep some (type, key, shot), so that the
// commands are held in room made once: grown by doubling, a script of short
// lines would hold three times the room while it moves.
struct CommandRoom {
  std::size_t commands = 0;
  std::size_t words = 0;
};

CommandRoom RoomFor(std::string_view text) {
  // "sync" and a line end: no command is shorter.
  constexpr std::size_t kShortestCommandLine = 5;
  CommandRoom room;
  const std::size_t size = text.size();
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    const std::string_view trimmed = Trim(text.substr(0, end));
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (trimmed.empty() || trimmed.front() == '#') continue;
    ++room.commands;
    const bool hasWords =
        trimmed.starts_with("type") || trimmed.starts_with("key") || trimmed.starts_with("shot");
    if (hasWords) room.words += trimmed.size();
  }
  room.commands = std::min(room.commands, (size + 1) / kShortestCommandLine);
  return room;
}

// The emulated time the script has asked for up to and including `command`.
std::uint64_t EmulatedTimeAfter(const Command& command, std::uint64_t before) {
  constexpr std::uint64_t kMicrosPerMilli = 1000;
  if (command.kind == CommandKind::Wait) return before + command.milliseconds * kMicrosPerMilli;
  if (command.kind == CommandKind::At) return std::max(before, command.moment);
  return before;
}

bool IsPowerOnSetting(std::string_view text) {
  std::string_view rest = text;
  const std::string_view verb = TakeWord(rest);
  return verb == "locks" || verb == "no-mouse" || verb == "held-button";
}

// word in the script, rule
struct HeldButtonName {
  std::string_view name;
  platform::HeldButtons rule;
};
constexpr auto kHeldButtonNames = std::to_array<HeldButtonName>({
    {"repeat", platform::HeldButtons::Repeat},
    {"every-pass", platform::HeldButtons::EveryPass},
});

// "locks", "no-mouse" and "held-button" say how the PC starts, so nothing may come before
// them that lets the program run.
std::optional<std::string> ApplyPowerOnSetting(std::string_view text, Script& script) {
  std::string_view rest = text;
  const std::string_view verb = TakeWord(rest);
  const auto args = Words(rest);
  if (!script.commands.empty()) return std::string(verb) + " must come before every other command";
  if (verb == "no-mouse") {
    if (!args.empty()) return std::string("no-mouse takes nothing after it");
    script.noMouse = true;
    return std::nullopt;
  }
  if (verb == "held-button") {
    for (const HeldButtonName& rule : kHeldButtonNames) {
      if (args.size() == 1 && args[0] == rule.name) {
        script.heldButtons = rule.rule;
        return std::nullopt;
      }
    }
    return std::string("held-button needs repeat or every-pass");
  }
  const auto states = args.size() == 1 ? LockStatesForLetters(args[0]) : std::nullopt;
  if (!states) return std::string("locks needs three letters N/n, C/c, S/s, such as nCs");
  script.lockStates = *states;
  return std::nullopt;
}

}  // namespace

KeyStroke Strokes::operator[](std::size_t index) const {
  if (typed_) return KeyStrokeForCharacter(source_[index]).value_or(KeyStroke{});
  KeyStroke together;
  for (const std::string_view name : Words(source_)) {
    const KeyStroke stroke = KeyStrokeForName(name).value_or(KeyStroke{});
    together.insert(together.end(), stroke.begin(), stroke.end());
  }
  return together;
}

bool operator==(const Strokes& strokes, const std::vector<KeyStroke>& list) {
  if (strokes.size() != list.size()) return false;
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (strokes[i] != list[i]) return false;
  }
  return true;
}

Command Commands::operator[](std::size_t index) const {
  const Packed& packed = packed_[index];
  Command command{.kind = packed.kind, .line = packed.line};
  const auto low = static_cast<std::uint32_t>(packed.value);
  const auto high = static_cast<std::uint32_t>(packed.value >> 32);
  // Keys and Shot: where their words lie.
  const auto words = [&] { return std::string_view(words_).substr(high, low); };
  switch (packed.kind) {
    case CommandKind::Wait: command.milliseconds = low; break;
    case CommandKind::At: command.moment = packed.value; break;
    case CommandKind::Mouse:
    case CommandKind::Pointer:
      command.x = high;
      command.y = low;
      break;
    case CommandKind::Click:
    case CommandKind::Press:
    case CommandKind::Release: command.button = packed.detail; break;
    case CommandKind::Printer:
      command.printer = static_cast<PrinterState>(packed.detail);
      command.writes = low;
      break;
    case CommandKind::Down:
    case CommandKind::Up: command.scanCode = packed.scanCode; break;
    case CommandKind::Keys:
      command.strokes = packed.detail ? Strokes::Typed(words()) : Strokes::Together(words());
      break;
    case CommandKind::Shot: command.name = words(); break;
    case CommandKind::Sync:
    case CommandKind::Pause:
    case CommandKind::Close: break;
  }
  return command;
}

void Commands::Reserve(std::size_t commands, std::size_t words) {
  packed_.reserve(commands);
  words_.reserve(words);
}

void Commands::Add(const Command& command) {
  Packed packed{.kind = command.kind, .detail = 0, .scanCode = 0, .line = command.line, .value = 0};
  // Where the words go among those held: a script is at most kMaxScriptBytes,
  // so both halves fit in 32 bits.
  const auto place = [this](std::string_view words) {
    const std::uint64_t at = words_.size();
    words_.append(words);
    return at << 32 | words.size();
  };
  switch (command.kind) {
    case CommandKind::Wait: packed.value = command.milliseconds; break;
    case CommandKind::At: packed.value = command.moment; break;
    case CommandKind::Mouse:
    case CommandKind::Pointer: packed.value = std::uint64_t{command.x} << 32 | command.y; break;
    case CommandKind::Click:
    case CommandKind::Press:
    case CommandKind::Release: packed.detail = command.button; break;
    case CommandKind::Printer:
      packed.detail = static_cast<std::uint8_t>(command.printer);
      packed.value = command.writes;
      break;
    case CommandKind::Down:
    case CommandKind::Up: packed.scanCode = command.scanCode; break;
    case CommandKind::Keys:
      packed.detail = command.strokes.typed();
      packed.value = place(command.strokes.source());
      break;
    case CommandKind::Shot: packed.value = place(command.name); break;
    case CommandKind::Sync:
    case CommandKind::Pause:
    case CommandKind::Close: break;
  }
  packed_.push_back(packed);
}

std::size_t Commands::HeldBytes() const {
  return packed_.capacity() * sizeof(Packed) + words_.capacity();
}

std::optional<std::string> ScriptSizeProblem(std::uint64_t size) {
  if (size <= kMaxScriptBytes) return std::nullopt;
  return "record too large (" + std::to_string(size) + " bytes, at most " +
         std::to_string(kMaxScriptBytes) + ")";
}

std::string ScriptStreamTooLarge() {
  return "record too large (more than " + std::to_string(kMaxScriptBytes) + " bytes)";
}

Script ParseScript(std::string_view text) {
  Script script;
  if (auto tooLarge = ScriptSizeProblem(text.size())) {
    script.error = *tooLarge;
    return script;
  }
  const CommandRoom room = RoomFor(text);
  script.commands.Reserve(room.commands, room.words);
  int line = 0;
  std::uint64_t emulated = 0;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view content = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    ++line;
    if (!content.empty() && content.back() == '\r') content.remove_suffix(1);
    const std::string_view trimmed = Trim(content);
    if (trimmed.empty() || trimmed.front() == '#') continue;
    // Leading blanks go; everything after "type " is the text, trailing blanks
    // included.
    while (IsBlank(content.front())) content.remove_prefix(1);
    std::optional<std::string> error;
    if (IsPowerOnSetting(content)) {
      error = ApplyPowerOnSetting(content, script);
    } else {
      auto parsed = ParseCommand(content, line);
      if (auto* why = std::get_if<std::string>(&parsed)) {
        error = std::move(*why);
      } else {
        const Command& command = std::get<Command>(parsed);
        emulated = EmulatedTimeAfter(command, emulated);
        if (emulated > kMaxEmulatedMicros) {
          constexpr std::uint64_t kMicrosPerHour = 3'600'000'000;
          error = "the script asks for more than " +
                  std::to_string(kMaxEmulatedMicros / kMicrosPerHour) + " hours of emulated time";
        } else {
          script.commands.Add(command);
        }
      }
    }
    if (error) {
      script = Script{};
      script.error = "line " + std::to_string(line) + ": " + *error;
      return script;
    }
  }
  return script;
}

std::string_view HeldButtonWord(platform::HeldButtons rule) {
  for (const HeldButtonName& name : kHeldButtonNames) {
    if (name.rule == rule) return name.name;
  }
  return {};
}

platform::HeldButtons HeldButtonsOf(const Script& script) {
  if (script.heldButtons) return *script.heldButtons;
  return script.lockStates ? platform::HeldButtons::EveryPass : platform::HeldButtons::Repeat;
}

}  // namespace host
