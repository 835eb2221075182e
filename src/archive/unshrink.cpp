#include "archive/unshrink.h"

#include <cstring>
#include <string>

#include "archive/byte_source.h"
#include "archive/output_sink.h"
#include "archive/table_words.h"
#include "archive/zip_walker.h"
#include "platform/console.h"
#include "platform/memory_pool.h"
#include "platform/program.h"

namespace archive {

UnshrinkState Unshrinker;

namespace {

constexpr std::uint32_t kCodeTableSize = 5u * kCodeCount;
constexpr std::uint32_t kFreeCodesSize = 2u * (kCodeCount - kFirstFreeCode);
constexpr std::uint32_t kDecodeStackSize = 2u * kCodeCount;
static_assert(kCodeTableSize == 40960 && kFreeCodesSize == 15870 && kDecodeStackSize == 16384);

constexpr std::uint16_t kEscapeCode = 256;
constexpr std::uint16_t kWiden = 1;
constexpr std::uint16_t kClear = 2;
constexpr std::uint8_t kFirstCodeSize = 9;
// Each 256,1 adds a bit, and a well-formed member never passes 13. A damaged one
// may ask for more; the width stops at the widest field the bit reader delivers,
// and any code above 8191 read at that width ends the member as an invalid code.
constexpr std::uint8_t kWidestCode = 16;
constexpr std::string_view kPlace = "Unshrink";

std::uint16_t Parent(std::uint16_t code) { return LoadWord(Unshrinker.parents, code); }

[[noreturn]] void StackOverflow() {
  FlushOutput();
  platform::ConsoleWriteLine();
  platform::ConsoleWriteLine("Stack Overflow (" + std::to_string(Unshrinker.stackDepth) + ")!");
  platform::EndProgram(0);
}

void Push(std::uint8_t byte) {
  UnshrinkState& u = Unshrinker;
  if (u.stackDepth > kCodeCount - 1) StackOverflow();
  u.stack[u.stackDepth++] = byte;
}

// The string of `code` (at most 8191, and not the escape) goes out first byte
// first; returns that first byte. `previous` and `previousFirst` stand for the
// code before it.
std::uint8_t WriteString(std::uint16_t code, std::uint16_t previous, std::uint8_t previousFirst) {
  UnshrinkState& u = Unshrinker;
  if (code >= kFirstFreeCode && Parent(code) == kFreeEntry) {
    // The code that is about to be defined: the previous string plus its own first byte.
    Push(previousFirst);
    code = previous;
  }
  std::uint8_t first;
  for (;;) {
    if (code < kFirstFreeCode) {
      first = u.suffixes[code];
      break;
    }
    if (code == kFreeEntry) {
      // A damaged member names a code that a clear has freed: its chain ends in
      // the free entry, whose byte is taken as the string's first, so that the
      // walk never leaves the table. The stack holds at least that byte here.
      first = u.stack[--u.stackDepth];
      break;
    }
    Push(u.suffixes[code]);
    code = Parent(code);
  }
  WriteOutput(first);
  WriteOutputReversed(u.stack, u.stackDepth);
  u.stackDepth = 0;
  return first;
}

}  // namespace

void TakeUnshrinkTables() {
  UnshrinkState& u = Unshrinker;
  u.codeTable = platform::GetMem(kCodeTableSize, kPlace);
  u.freeCodes = platform::GetMem(kFreeCodesSize, kPlace);
  u.decodeStack = platform::GetMem(kDecodeStackSize, kPlace);
  u.parents = &platform::Byte(u.codeTable, 0);
  u.childCounts = u.parents + 2 * kCodeCount;
  u.suffixes = u.childCounts + 2 * kCodeCount;
  u.freeList = &platform::Byte(u.freeCodes, 0);
  u.stack = &platform::Byte(u.decodeStack, 0);
  for (std::uint32_t code = 0; code < kCodeCount; ++code) {
    StoreWord(u.parents, code, kFreeEntry);
    StoreWord(u.childCounts, code, 0);
    u.suffixes[code] = code < kEscapeCode ? static_cast<std::uint8_t>(code) : 0;
  }
  for (std::uint16_t code = kFirstFreeCode; code < kCodeCount; ++code) {
    StoreWord(u.freeList, code - kFirstFreeCode, code);
  }
  u.nextFree = kFirstFreeCode;
  u.stackDepth = 0;
}

void GiveBackUnshrinkTables() {
  UnshrinkState& u = Unshrinker;
  platform::FreeMem(u.codeTable, kCodeTableSize);
  platform::FreeMem(u.freeCodes, kFreeCodesSize);
  platform::FreeMem(u.decodeStack, kDecodeStackSize);
  u.parents = u.childCounts = u.suffixes = u.freeList = u.stack = nullptr;
}

void AddCode(std::uint16_t prefix, std::uint8_t byte) {
  UnshrinkState& u = Unshrinker;
  if (u.nextFree > kCodeCount - 1) return;
  const std::uint16_t code = LoadWord(u.freeList, u.nextFree - kFirstFreeCode);
  ++u.nextFree;
  StoreWord(u.parents, code, prefix);
  u.suffixes[code] = byte;
  StoreWord(u.childCounts, prefix, static_cast<std::uint16_t>(LoadWord(u.childCounts, prefix) + 1));
}

void PartialClear() {
  UnshrinkState& u = Unshrinker;
  // Every childless code is collected before any is freed, so an entry that
  // loses its last child in this clear survives it. The stack serves as scratch
  // (fewer than 8192 codes fit); each code is stored and kept only when
  // childless, which spares the scan a branch per entry.
  u.stackDepth = 0;
  for (std::uint16_t code = kFirstFreeCode; code < kCodeCount; ++code) {
    StoreWord(u.stack, u.stackDepth, code);
    u.stackDepth = static_cast<std::uint16_t>(u.stackDepth + (LoadWord(u.childCounts, code) == 0));
  }
  // In ascending order at the end of the free list, so they go out lowest first.
  u.nextFree = static_cast<std::uint16_t>(kCodeCount - u.stackDepth);
  std::memcpy(u.freeList + 2 * (u.nextFree - kFirstFreeCode), u.stack, 2u * u.stackDepth);
  for (std::uint16_t k = 0; k < u.stackDepth; ++k) {
    const std::uint16_t code = LoadWord(u.stack, k);
    const std::uint16_t parent = Parent(code);
    if (parent != kFreeEntry) {
      StoreWord(u.childCounts, parent, static_cast<std::uint16_t>(LoadWord(u.childCounts, parent) - 1));
    }
    StoreWord(u.parents, code, kFreeEntry);
    u.suffixes[code] = 0;
    StoreWord(u.childCounts, code, 0);
  }
  u.stackDepth = 0;
}

void Unshrink() {
  UnshrinkState& u = Unshrinker;
  u.codeSize = kFirstCodeSize;
  std::uint16_t previous = ReadBits(kFirstCodeSize);
  if (previous == kEndOfData) return;
  // The first code is a plain byte: no lookup, no new entry.
  std::uint8_t previousFirst = static_cast<std::uint8_t>(previous);
  WriteOutput(previousFirst);

  // Codes are read as fields: at width 16, FFFFh is a code past the table, not
  // the end of the data.
  std::uint32_t code = ReadField(u.codeSize);
  while (code != kNoField && !OutputSink.destinationFull) {
    if (code == kEscapeCode) {
      const std::uint32_t command = ReadField(u.codeSize);
      if (command == kWiden) {
        if (u.codeSize < kWidestCode) ++u.codeSize;
      } else if (command == kClear) {
        PartialClear();
      } else {
        FatalArchiveError("Encountered code 256 not followed by 1 or 2!");
      }
    } else {
      if (code > kCodeCount - 1) FatalArchiveError("Invalid code encountered!");
      const auto current = static_cast<std::uint16_t>(code);
      const std::uint8_t first = WriteString(current, previous, previousFirst);
      AddCode(previous, first);
      previous = current;
      previousFirst = first;
    }
    code = ReadField(u.codeSize);
  }
}

}  // namespace archive
