// Any bytes as a script or record, the text a stranger hands the runner, the
// window's --replay or the page. The first byte says how often the rest is
// repeated: E0h-FFh 2^0 to 2^31 times, within kLongestText, so that short
// inputs reach the texts of megabytes a dropped record can be; any other byte
// once, which keeps most runs quick. Whatever the text, the parse must hold
// no more than a few times its size and stay within the emulated time a host
// can give it, and its
// error must be safe to show on a terminal as it is.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "host/common/script.h"
#include "printable/printable_text.h"

namespace {

// Four times the largest script taken, so that the refusal is reached.
constexpr std::size_t kLongestText = 4 * host::kMaxScriptBytes;
// What a parse may hold: a few bytes a byte of text (a 4 MB record must not
// take the page's 512 MB), and room for a short text's error.
constexpr std::size_t kHeldPerByte = 5;
constexpr std::size_t kHeldBase = 4096;

std::string Expand(const std::uint8_t* data, std::size_t size) {
  const std::string_view unit(reinterpret_cast<const char*>(data + 1), size - 1);
  if (unit.empty()) return {};
  constexpr std::uint8_t kRepeatMark = 0xE0;
  const bool repeated = (data[0] & kRepeatMark) == kRepeatMark;
  const std::size_t wanted = repeated ? std::size_t{1} << (data[0] & ~kRepeatMark) : 1;
  const std::size_t repeats = std::min(wanted, kLongestText / unit.size());
  // Doubled, not appended a copy at a time: megabytes of a one-byte unit
  // would otherwise cost the harness more than the parse.
  const std::size_t length = repeats * unit.size();
  std::string text(unit);
  text.reserve(length);
  while (text.size() * 2 <= length) text.append(text);
  text.append(text, 0, length - text.size());
  return text;
}

std::size_t HeldBytes(const host::Script& script) {
  return script.commands.HeldBytes() + script.error.capacity();
}

// The emulated time the commands ask for, counted apart from the parser.
std::uint64_t AskedMicros(const host::Script& script) {
  std::uint64_t asked = 0;
  for (const host::Command& command : script.commands) {
    if (command.kind == host::CommandKind::Wait)
      asked += std::uint64_t{command.milliseconds} * 1000;
    if (command.kind == host::CommandKind::At) asked = std::max(asked, command.moment);
  }
  return asked;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string text = Expand(data, size);
  const host::Script script = host::ParseScript(text);
  if (HeldBytes(script) > kHeldPerByte * text.size() + kHeldBase) std::abort();
  if (!script.error.empty() && !script.commands.empty()) std::abort();
  if (printable::PrintableText(script.error) != script.error) std::abort();
  if (AskedMicros(script) > host::kMaxEmulatedMicros) std::abort();
  int line = 0;
  for (const host::Command& command : script.commands) {
    if (command.line <= line) std::abort();
    line = command.line;
  }
  return 0;
}
