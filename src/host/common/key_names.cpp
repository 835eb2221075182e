#include "host/common/key_names.h"

#include <array>
#include <cctype>
#include <charconv>
#include <string>

#include "host/common/scan_codes.h"
#include "platform/ascii_case.h"
#include "platform/key_translation.h"

namespace host {
namespace {

constexpr std::uint16_t kLeftShift = 0x2A;

struct NamedKey {
  std::string_view name;
  std::uint16_t scanCode;
};

// name, set-1 make code. The cursor block is the grey one (E0-prefixed), so the
// keys mean the same whatever Num Lock is.
constexpr std::array<NamedKey, 24> kNamedKeys = {{
    {"Esc", 0x01},    {"Enter", 0x1C},  {"Space", 0x39},   {"Tab", 0x0F},    {"Up", 0xE048},
    {"Down", 0xE050}, {"Left", 0xE04B}, {"Right", 0xE04D}, {"PgUp", 0xE049}, {"PgDn", 0xE051},
    {"Home", 0xE047}, {"End", 0xE04F},  {"F1", 0x3B},      {"F2", 0x3C},     {"F3", 0x3D},
    {"F4", 0x3E},     {"F5", 0x3F},     {"F6", 0x40},      {"F7", 0x41},     {"F8", 0x42},
    {"F9", 0x43},     {"F10", 0x44},    {"F11", 0x57},     {"F12", 0x58},
}};

// The US layout's character keys: the character without Shift, with Shift, and
// the key's make code.
struct CharacterKey {
  char plain;
  char shifted;
  std::uint16_t scanCode;
};

constexpr std::array<CharacterKey, 47> kCharacterKeys = {{
    {'`', '~', 0x29},  {'1', '!', 0x02},  {'2', '@', 0x03}, {'3', '#', 0x04}, {'4', '$', 0x05},
    {'5', '%', 0x06},  {'6', '^', 0x07},  {'7', '&', 0x08}, {'8', '*', 0x09}, {'9', '(', 0x0A},
    {'0', ')', 0x0B},  {'-', '_', 0x0C},  {'=', '+', 0x0D}, {'q', 'Q', 0x10}, {'w', 'W', 0x11},
    {'e', 'E', 0x12},  {'r', 'R', 0x13},  {'t', 'T', 0x14}, {'y', 'Y', 0x15}, {'u', 'U', 0x16},
    {'i', 'I', 0x17},  {'o', 'O', 0x18},  {'p', 'P', 0x19}, {'[', '{', 0x1A}, {']', '}', 0x1B},
    {'\\', '|', 0x2B}, {'a', 'A', 0x1E},  {'s', 'S', 0x1F}, {'d', 'D', 0x20}, {'f', 'F', 0x21},
    {'g', 'G', 0x22},  {'h', 'H', 0x23},  {'j', 'J', 0x24}, {'k', 'K', 0x25}, {'l', 'L', 0x26},
    {';', ':', 0x27},  {'\'', '"', 0x28}, {'z', 'Z', 0x2C}, {'x', 'X', 0x2D}, {'c', 'C', 0x2E},
    {'v', 'V', 0x2F},  {'b', 'B', 0x30},  {'n', 'N', 0x31}, {'m', 'M', 0x32}, {',', '<', 0x33},
    {'.', '>', 0x34},  {'/', '?', 0x35},
}};

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (platform::UpperAscii(a[i]) != platform::UpperAscii(b[i])) return false;
  }
  return true;
}

KeyStroke Held(std::uint16_t modifier, const KeyStroke& inner) {
  KeyStroke stroke{{modifier, true}};
  stroke.insert(stroke.end(), inner.begin(), inner.end());
  stroke.push_back({modifier, false});
  return stroke;
}

KeyStroke Tap(std::uint16_t scanCode) { return {{scanCode, true}, {scanCode, false}}; }

std::optional<std::uint16_t> PlainKey(std::string_view name) {
  for (const NamedKey& key : kNamedKeys) {
    if (SameName(name, key.name)) return key.scanCode;
  }
  if (name.size() == 1 && std::isalnum(static_cast<unsigned char>(name[0]))) {
    for (const CharacterKey& key : kCharacterKeys) {
      if (platform::UpperAscii(key.plain) == platform::UpperAscii(name[0])) return key.scanCode;
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::uint16_t> ScanCodeForKey(std::string_view name) {
  if (name.size() > 2 && name.substr(0, 2) == "0x") {
    std::uint16_t code = 0;
    const char* end = name.data() + name.size();
    const auto [stop, error] = std::from_chars(name.data() + 2, end, code, 16);
    const bool valid = error == std::errc{} && stop == end && code != 0 &&
                       (code <= 0x7F || (code >= 0xE001 && code <= 0xE07F));
    if (valid) return code;
    return std::nullopt;
  }
  return PlainKey(name);
}

std::string KeyName(std::uint16_t scanCode) {
  for (const NamedKey& key : kNamedKeys) {
    if (key.scanCode == scanCode) return std::string(key.name);
  }
  for (const CharacterKey& key : kCharacterKeys) {
    const bool letterOrDigit = std::isalnum(static_cast<unsigned char>(key.plain)) != 0;
    if (key.scanCode == scanCode && letterOrDigit) {
      return std::string(1, platform::UpperAscii(key.plain));
    }
  }
  std::array<char, 8> hex{};
  const auto [end, error] = std::to_chars(hex.data(), hex.data() + hex.size(), scanCode, 16);
  static_cast<void>(error);  // four hexadecimal digits always fit
  return "0x" + platform::UpperAscii(std::string(hex.data(), end));
}

namespace {

// letter when on, lock bit
struct LockLetter {
  char on;
  std::uint8_t bit;
};
constexpr auto kLockLetters = std::to_array<LockLetter>({
    {'N', platform::kNumLockBit},
    {'C', platform::kCapsLockBit},
    {'S', platform::kScrollLockBit},
});

}  // namespace

std::string LockLetters(std::uint8_t lockStates) {
  std::string letters;
  for (const LockLetter& lock : kLockLetters) {
    const bool on = (lockStates & lock.bit) != 0;
    letters += on ? lock.on : static_cast<char>(std::tolower(static_cast<unsigned char>(lock.on)));
  }
  return letters;
}

std::optional<std::uint8_t> LockStatesForLetters(std::string_view letters) {
  if (letters.size() != kLockLetters.size()) return std::nullopt;
  std::uint8_t states = 0;
  for (std::size_t i = 0; i < kLockLetters.size(); ++i) {
    const LockLetter& lock = kLockLetters[i];
    if (letters[i] == lock.on) {
      states |= lock.bit;
    } else if (letters[i] != static_cast<char>(std::tolower(static_cast<unsigned char>(lock.on)))) {
      return std::nullopt;
    }
  }
  return states;
}

KeyStroke CtrlBreakStroke() { return Held(kScanCtrl, Tap(kScanBreak)); }

std::optional<KeyStroke> KeyStrokeForName(std::string_view name) {
  if (SameName(name, "Ctrl-Break")) return CtrlBreakStroke();
  constexpr std::string_view kShift = "Shift-";
  const bool shifted =
      name.size() > kShift.size() && SameName(name.substr(0, kShift.size()), kShift);
  const auto key = PlainKey(shifted ? name.substr(kShift.size()) : name);
  if (!key) return std::nullopt;
  return shifted ? Held(kLeftShift, Tap(*key)) : Tap(*key);
}

std::optional<KeyStroke> KeyStrokeForCharacter(char character) {
  if (character == ' ') return Tap(0x39);
  if (character == '\t') return Tap(0x0F);
  for (const CharacterKey& key : kCharacterKeys) {
    if (character == key.plain) return Tap(key.scanCode);
    if (character == key.shifted) return Held(kLeftShift, Tap(key.scanCode));
  }
  return std::nullopt;
}

}  // namespace host
