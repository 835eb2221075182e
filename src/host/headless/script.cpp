/*
 * Turns a script's text into a list of commands, one for each line that is neither blank nor a
 * comment. ParseScript cuts the text into lines, drops a trailing CR, skips blank and "#" lines,
 * and hands each remaining line to ParseCommand. ParseCommand splits off the verb with TakeWord
 * and the arguments with Words, then fills a Command by verb. The first bad line stops the parse:
 * the command list is emptied and error reads "line N: ...", so a script is either wholly parsed
 * or has no commands.
 */
#include "host/headless/script.h"

#include <charconv>
#include <optional>
#include <variant>

#include "platform/mouse_driver.h"

namespace host {
namespace {

// Newline is not a blank, because ParseScript has already cut the text into lines.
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
  // Only the one blank after the word is dropped. For "type  a" with two spaces, rest is " a", and
  // a space is typed before the "a".
  rest.remove_prefix(end < rest.size() ? end + 1 : end);
  return word;
}

// Runs of blanks between words collapse. Empty or all-blank text gives no words.
std::vector<std::string_view> Words(std::string_view text) {
  std::vector<std::string_view> words;
  text = Trim(text);
  while (!text.empty()) {
    words.push_back(TakeWord(text));
    text = Trim(text);
  }
  return words;
}

// The whole word must be decimal digits. An empty word, a trailing suffix as in "12ms", or a value
// beyond 32 bits all give nullopt.
std::optional<std::uint32_t> Number(std::string_view word) {
  std::uint32_t value = 0;
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  if (error != std::errc{} || end != word.data() + word.size()) return std::nullopt;
  return value;
}

// Matched with case, so "Left" is refused.
std::optional<std::uint8_t> Button(std::string_view word) {
  if (word == "left") return platform::kLeftButton;
  if (word == "right") return platform::kRightButton;
  if (word == "middle") return platform::kMiddleButton;
  return std::nullopt;
}

// Shots become files in the output folder: a name is a plain file name there,
// never a path.
bool IsShotName(std::string_view name) {
  // A leading dot rules out hidden names and "." or "..". Slashes are not among the allowed
  // characters, so no name can reach outside the output folder.
  if (name.empty() || name.front() == '.') return false;
  for (const char c : name) {
    const bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                         (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.';
    if (!allowed) return false;
  }
  return true;
}

// One command from a line that is neither blank nor a comment, or an error text.
std::variant<Command, std::string> ParseCommand(std::string_view text, int line) {
  std::string_view rest = text;
  const std::string_view verb = TakeWord(rest);
  const auto args = Words(rest);
  // Sync is the starting kind, so "sync" needs no change; every other verb sets its own kind.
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
    // The events of every name are joined into one stroke, which is pressed all at once, as "key
    // Esc Enter" would be.
    KeyStroke together;
    for (const std::string_view name : args) {
      auto stroke = KeyStrokeForName(name);
      if (!stroke) return "unknown key \"" + std::string(name) + "\"";
      together.insert(together.end(), stroke->begin(), stroke->end());
    }
    command.kind = CommandKind::Keys;
    command.strokes.push_back(std::move(together));
  } else if (verb == "type") {
    if (rest.empty()) return std::string("type needs text");
    command.kind = CommandKind::Keys;
    // The raw rest is used, not the words, so inner and trailing blanks are typed too. Each
    // character gets its own stroke; the headless host presses the next stroke only after the
    // program settles.
    for (const char c : rest) {
      auto stroke = KeyStrokeForCharacter(c);
      // The mask shows a negative char as its code from 0 to 255.
      if (!stroke) return "cannot type character code " + std::to_string(c & 0xFF);
      command.strokes.push_back(std::move(*stroke));
    }
  } else if (verb == "mouse") {
    const auto x = args.size() == 2 ? Number(args[0]) : std::nullopt;
    const auto y = args.size() == 2 ? Number(args[1]) : std::nullopt;
    if (!x || !y) return std::string("mouse needs a pixel position X Y");
    command.kind = CommandKind::Mouse;
    command.x = *x;
    command.y = *y;
  } else if (verb == "click" || verb == "press" || verb == "release") {
    // Only click may leave out the button, and then it is left. Press and release need exactly one
    // argument.
    const auto button = args.size() == 1 ? Button(args[0])
                        : args.empty() && verb == "click" ? Button("left")
                                                          : std::nullopt;
    if (!button) return std::string(verb) + " needs left, right or middle";
    command.kind = verb == "click" ? CommandKind::Click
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
  } else {
    return "unknown command \"" + std::string(verb) + "\"";
  }
  return command;
}

}  // namespace

Script ParseScript(std::string_view text) {
  Script script;
  int line = 0;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view content = text.substr(0, end);
    // A last line with no newline is taken whole and ends the loop.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    ++line;
    // Lines ending in CRLF are read like LF lines.
    if (!content.empty() && content.back() == '\r') content.remove_suffix(1);
    const std::string_view trimmed = Trim(content);
    // Skipped lines still count, so error line numbers match the file.
    if (trimmed.empty() || trimmed.front() == '#') continue;
    // Leading blanks go; everything after "type " is the text, trailing blanks
    // included.
    while (IsBlank(content.front())) content.remove_prefix(1);
    auto parsed = ParseCommand(content, line);
    if (auto* error = std::get_if<std::string>(&parsed)) {
      // On error no partial script is kept: commands is empty and error is set.
      script.commands.clear();
      script.error = "line " + std::to_string(line) + ": " + *error;
      return script;
    }
    script.commands.push_back(std::move(std::get<Command>(parsed)));
  }
  return script;
}

}  // namespace host
