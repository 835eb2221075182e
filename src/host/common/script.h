// The script a headless run follows: one command a line.
//
//   wait MS            let the program run MS virtual milliseconds
//   sync               let the program run until it next waits for input
//   pause              let the program run until it next waits out a delay of its
//                      own (the title's or the closing picture's second on screen)
//   key NAME [NAME...] press and release keys (key_names.h), several in one instant
//   type TEXT          the keys for each character of the rest of the line
//   mouse X Y          move the pointer to screen pixel X, Y
//   click [BUTTON]     press a button (left unless named), release it once the
//                      program has looked
//   press BUTTON       left, right or middle
//   release BUTTON
//   shot NAME          capture the screen as NAME.png
//   printer online | offline | fail-after N
//
// What a record of a person's reading adds (host/common/recorder.h):
//
//   locks NCS          the lock states at power-on (N/n, C/c, S/s: on/off)
//   no-mouse           no mouse driver
//   held-button RULE   how a button held down clicks: `repeat` (one click at
//                      the press, then after half a second one a frame) or
//                      `every-pass` (a click at every pass of the reader's wait,
//                      as in records made before the line existed); these three
//                      only before every other command
//   at SECONDS         hold until the emulated clock reaches this moment (up to
//                      six decimals, so exact to the microsecond)
//   down KEY, up KEY   one key goes down or up: a plain key name or 0xNN
//   pointer X Y        the mouse driver's position, in its units
//   close              the window was closed while the program was busy: it
//                      ends at once, as after Ctrl-Break
//
// Blank lines and lines whose first non-blank character is "#" are skipped.
//
// Scripts and records come from other people too, so a text longer than
// kMaxScriptBytes is refused whole, and so is a line that would take the run
// past kMaxEmulatedMicros of emulated time: the waits add up, and an "at"
// moves the total to its moment.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/common/key_names.h"
#include "platform/mouse_driver.h"

namespace host {

enum class CommandKind : std::uint8_t {
  Wait,
  Sync,
  Pause,
  Keys,
  Mouse,
  Click,
  Press,
  Release,
  Shot,
  Printer,
  At,
  Down,
  Up,
  Pointer,
  Close,
};

enum class PrinterState : std::uint8_t { Online, Offline, FailAfter };

// The strokes of a Keys command, made from the command's words when they are
// asked for: one for "key" (every name's keys in one instant), one a
// character for "type". A stroke a character would cost some fifty bytes held
// for every byte of text. A view of the script's text: valid while the
// Script it came from lives.
class Strokes {
 public:
  Strokes() = default;
  // The words must have been checked: every character typeable, every name known.
  static Strokes Typed(std::string_view text) { return Strokes(text, true); }
  static Strokes Together(std::string_view names) { return Strokes(names, false); }

  std::size_t size() const { return typed_ ? source_.size() : source_.empty() ? 0 : 1; }
  bool empty() const { return size() == 0; }
  KeyStroke operator[](std::size_t index) const;
  KeyStroke front() const { return (*this)[0]; }
  // The words the strokes are made from, and whether they are typed text.
  std::string_view source() const { return source_; }
  bool typed() const { return typed_; }

  friend bool operator==(const Strokes& strokes, const std::vector<KeyStroke>& list);

 private:
  Strokes(std::string_view source, bool typed) : source_(source), typed_(typed) {}

  std::string_view source_;
  bool typed_ = false;
};

struct Command {
  CommandKind kind;
  int line;                        // in the script file, from 1
  Strokes strokes;                 // Keys
  std::uint32_t milliseconds = 0;  // Wait
  std::uint64_t moment = 0;        // At: microseconds since power-on
  std::uint16_t scanCode = 0;      // Down, Up
  std::uint32_t x = 0, y = 0;      // Mouse: screen pixel; Pointer: driver units
  std::uint8_t button = 0;         // Click, Press, Release: platform button mask
  std::string name;                // Shot
  PrinterState printer = PrinterState::Online;
  std::uint32_t writes = 0;  // Printer FailAfter: line writes that still succeed
};

// A script's commands, held packed: 16 bytes a command, and the words of
// "type", "key" and "shot" once, so that a script of megabytes parses in a
// few times its size. A command is made whole when it is asked for; its
// strokes are a view of the words held here.
class Commands {
 public:
  class Iterator {
   public:
    using value_type = Command;
    using difference_type = std::ptrdiff_t;
    Iterator() = default;
    Iterator(const Commands* commands, std::size_t index) : commands_(commands), index_(index) {}
    Command operator*() const { return (*commands_)[index_]; }
    Iterator& operator++() {
      ++index_;
      return *this;
    }
    Iterator operator++(int) {
      Iterator before = *this;
      ++index_;
      return before;
    }
    bool operator==(const Iterator& other) const { return index_ == other.index_; }

   private:
    const Commands* commands_ = nullptr;
    std::size_t index_ = 0;
  };

  std::size_t size() const { return packed_.size(); }
  bool empty() const { return packed_.empty(); }
  Command operator[](std::size_t index) const;
  Command back() const { return (*this)[size() - 1]; }
  Iterator begin() const { return {this, 0}; }
  Iterator end() const { return {this, size()}; }

  // Room for `commands` commands and `words` bytes of their words.
  void Reserve(std::size_t commands, std::size_t words);
  void Add(const Command& command);
  // The memory held, in bytes.
  std::size_t HeldBytes() const;

 private:
  struct Packed {
    CommandKind kind;
    std::uint8_t detail;     // the button, the printer's state, or whether the keys are typed
    std::uint16_t scanCode;  // Down, Up
    std::int32_t line;
    std::uint64_t value;  // milliseconds, moment, x and y, writes, or where the words lie
  };
  static_assert(sizeof(Packed) == 16);

  std::vector<Packed> packed_;
  std::string words_;
};

struct Script {
  Commands commands;
  // How the emulated PC starts: the BIOS lock bits (Scroll 10h, Num 20h,
  // Caps 40h), and whether it has a mouse driver.
  std::optional<std::uint8_t> lockStates;
  bool noMouse = false;
  std::optional<platform::HeldButtons> heldButtons;
  std::string error;  // "line N: ..." for the first bad line; empty when all parsed
};

// A real record is a few kilobytes; parsing holds at most about four bytes a
// byte of text, and the page has 512 MB in all.
constexpr std::size_t kMaxScriptBytes = 4 * 1024 * 1024;
// A day of reading.
constexpr std::uint64_t kMaxEmulatedMicros = 24ull * 60 * 60 * 1'000'000;

// "record too large (N bytes, at most M)", for a text of `size` bytes; none
// when it is small enough to parse.
std::optional<std::string> ScriptSizeProblem(std::uint64_t size);
// The same for a text whose size is not known (from a pipe), once more than
// the limit has come.
std::string ScriptStreamTooLarge();

Script ParseScript(std::string_view text);

// The held-button rule the script runs with: the one it names; else a script
// that starts with `locks`, as every record does, is a record made before
// records named it and keeps the old rule; any other script has the repeat.
platform::HeldButtons HeldButtonsOf(const Script& script);
// The rule's word after `held-button`.
std::string_view HeldButtonWord(platform::HeldButtons rule);

}  // namespace host
