#include "archive/unshrink_strings.h"

#include <string>

#include "archive/byte_source.h"
#include "archive/output_sink.h"
#include "platform/console.h"
#include "platform/program.h"

namespace archive::shrink {
namespace {

[[noreturn]] void StackOverflow() {
  FlushOutput();
  const std::string message = "Stack Overflow (" + std::to_string(Unshrinker.stackDepth) + ")!";
  platform::NoteDamagedFile(ByteSource.archiveName.view(), message);
  platform::ConsoleWriteLine();
  platform::ConsoleWriteLine(message);
  platform::EndProgram(0);
}

void Push(const Tables& t, std::uint8_t byte) {
  UnshrinkState& u = Unshrinker;
  if (u.stackDepth > kStackSize - 1) StackOverflow();
  t.stack[u.stackDepth++] = byte;
}

}  // namespace

std::uint8_t WriteStringThroughStack(std::uint16_t code, std::uint16_t previous,
                                     std::uint8_t previousFirst) {
  const Tables t = CurrentTables();
  UnshrinkState& u = Unshrinker;
  if (code >= kFirstFreeCode && Parent(t, code) == kFreeEntry) {
    // The code that is about to be defined: the previous string plus its own first byte.
    Push(t, previousFirst);
    code = previous;
  }
  std::uint8_t first;
  for (;;) {
    if (code < kFirstFreeCode) {
      first = t.suffixes[code];
      break;
    }
    if (code == kFreeEntry) {
      // A damaged member names a code that a clear has freed: its chain ends in
      // the free entry, whose byte is taken as the string's first, so that the
      // walk never leaves the table. The stack holds at least that byte here.
      first = t.stack[--u.stackDepth];
      break;
    }
    Push(t, t.suffixes[code]);
    code = Parent(t, code);
  }
  WriteOutput(first);
  while (u.stackDepth > 0) WriteOutput(t.stack[--u.stackDepth]);
  return first;
}

}  // namespace archive::shrink
