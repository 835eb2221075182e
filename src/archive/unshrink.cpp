#include "archive/unshrink.h"

#include "archive/byte_source.h"
#include "archive/fatal_error.h"
#include "archive/output_sink.h"
#include "archive/unshrink_code_table.h"
#include "archive/unshrink_strings.h"

namespace archive {

UnshrinkState Unshrinker;

namespace {

constexpr std::uint16_t kWiden = 1;
constexpr std::uint16_t kClear = 2;
constexpr std::uint8_t kFirstCodeSize = 9;
// Each 256,1 adds a bit, and a well-formed member never passes 13. A damaged one
// may ask for more; the width stops at the widest field the bit reader delivers,
// and any code above 8191 read at that width ends the member as an invalid code.
constexpr std::uint8_t kWidestCode = 16;

}  // namespace

void Unshrink() {
  UnshrinkState& u = Unshrinker;
  const shrink::Tables t = shrink::CurrentTables();
  u.codeSize = kFirstCodeSize;
  std::uint16_t previous = ReadBits(kFirstCodeSize);
  if (previous == kEndOfData) return;
  // The first code is a plain byte: no lookup, no new entry.
  std::uint8_t previousFirst = static_cast<std::uint8_t>(previous);
  WriteOutput(previousFirst);

  // Codes are read as fields: at width 16, FFFFh is a code past the table, not
  // the end of the data.
  BitCursor bits;
  unsigned codeSize = u.codeSize;
  std::uint32_t code = bits.Read(codeSize);
  while (code != kNoField && !OutputSink.destinationFull) {
    if (code == shrink::kEscapeCode) {
      const std::uint32_t command = bits.Read(codeSize);
      if (command == kWiden) {
        if (codeSize < kWidestCode) u.codeSize = static_cast<std::uint8_t>(++codeSize);
      } else if (command == kClear) {
        shrink::PartialClear();
      } else {
        bits.Release();
        FatalArchiveError("Encountered code 256 not followed by 1 or 2!");
      }
    } else {
      if (code > kCodeCount - 1) {
        bits.Release();
        FatalArchiveError("Invalid code encountered!");
      }
      const auto current = static_cast<std::uint16_t>(code);
      const auto writeCurrent = [&] {
        const std::uint8_t first = shrink::WriteString(t, current, previous, previousFirst);
        shrink::AddCode(previous, first);
        previous = current;
        previousFirst = first;
      };
      // The code behind is read ahead where that touches nothing but the
      // cursor. When both codes stand for strings already, and so neither is
      // the entry the first is about to add, both go out in one walk.
      if (bits.CanPeek() && shrink::Defined(t, current)) {
        code = bits.Read(codeSize);
        std::uint8_t firstBytes[2];
        if (shrink::Defined(t, code) &&
            shrink::WriteTwoStrings(t, current, static_cast<std::uint16_t>(code), firstBytes)) {
          shrink::AddCode(previous, firstBytes[0]);
          shrink::AddCode(current, firstBytes[1]);
          previous = static_cast<std::uint16_t>(code);
          previousFirst = firstBytes[1];
          code = bits.Read(codeSize);
        } else {
          writeCurrent();  // the code behind is in hand
        }
        continue;
      }
      writeCurrent();
    }
    code = bits.Read(codeSize);
  }
  bits.Release();
}

}  // namespace archive
