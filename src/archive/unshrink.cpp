#include "archive/unshrink.h"

#include <bit>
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
constexpr std::uint32_t kBitmapWords = kCodeCount / 64;
constexpr std::uint32_t kBitmapSize = kCodeCount / 8;
static_assert(3 * kBitmapSize <= kFreeCodesSize);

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

void SetCodeBit(std::uint8_t* bitmap, std::uint16_t code) {
  bitmap[code / 8] = static_cast<std::uint8_t>(bitmap[code / 8] | 1u << code % 8);
}

void ClearCodeBit(std::uint8_t* bitmap, std::uint16_t code) {
  bitmap[code / 8] = static_cast<std::uint8_t>(bitmap[code / 8] & ~(1u << code % 8));
}

// The lowest code still to be handed out, taken off the set, or kCodeCount when
// there is none. Codes go out lowest first, so none lies below nextFree.
std::uint16_t TakeLowestUnclaimed() {
  UnshrinkState& u = Unshrinker;
  for (std::uint32_t word = u.nextFree / 64; word < kBitmapWords; ++word) {
    const std::uint64_t bits = LoadBitmapWord(u.unclaimed, word);
    if (bits != 0) {
      StoreBitmapWord(u.unclaimed, word, bits & (bits - 1));
      const auto code = static_cast<std::uint16_t>(word * 64 + std::countr_zero(bits));
      u.nextFree = static_cast<std::uint16_t>(code + 1);
      return code;
    }
  }
  u.nextFree = kCodeCount;
  return kCodeCount;
}

// Frees an entry in use that has no children; its parent loses a child.
void FreeEntry(std::uint16_t code) {
  UnshrinkState& u = Unshrinker;
  const std::uint16_t parent = Parent(code);
  const auto children = static_cast<std::uint16_t>(LoadWord(u.childCounts, parent) - 1);
  StoreWord(u.childCounts, parent, children);
  if (children == 0 && parent >= kFirstFreeCode) SetCodeBit(u.childless, parent);
  StoreWord(u.parents, code, kFreeEntry);
  u.suffixes[code] = 0;
}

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
  u.unclaimed = &platform::Byte(u.freeCodes, 0);
  u.childless = u.unclaimed + kBitmapSize;
  u.inUse = u.childless + kBitmapSize;
  u.stack = &platform::Byte(u.decodeStack, 0);
  std::memset(u.unclaimed, 0, 3 * kBitmapSize);
  for (std::uint32_t code = 0; code < kCodeCount; ++code) {
    StoreWord(u.parents, code, kFreeEntry);
    StoreWord(u.childCounts, code, 0);
    u.suffixes[code] = code < kEscapeCode ? static_cast<std::uint8_t>(code) : 0;
    if (code >= kFirstFreeCode) {
      SetCodeBit(u.unclaimed, code);
      SetCodeBit(u.childless, code);
    }
  }
  u.nextFree = kFirstFreeCode;
  u.stackDepth = 0;
}

void GiveBackUnshrinkTables() {
  UnshrinkState& u = Unshrinker;
  platform::FreeMem(u.codeTable, kCodeTableSize);
  platform::FreeMem(u.freeCodes, kFreeCodesSize);
  platform::FreeMem(u.decodeStack, kDecodeStackSize);
  u.parents = u.childCounts = u.suffixes = u.unclaimed = u.childless = u.inUse = u.stack = nullptr;
}

void AddCode(std::uint16_t prefix, std::uint8_t byte) {
  UnshrinkState& u = Unshrinker;
  const std::uint16_t code = TakeLowestUnclaimed();
  if (code == kCodeCount) return;
  StoreWord(u.parents, code, prefix);
  u.suffixes[code] = byte;
  SetCodeBit(u.inUse, code);
  const std::uint16_t children = LoadWord(u.childCounts, prefix);
  StoreWord(u.childCounts, prefix, static_cast<std::uint16_t>(children + 1));
  if (children == 0 && prefix >= kFirstFreeCode) ClearCodeBit(u.childless, prefix);
}

void PartialClear() {
  UnshrinkState& u = Unshrinker;
  // Every childless code is collected before any is freed, so an entry that
  // loses its last child in this clear survives it. Free entries are childless
  // too, unless a code was added on one since, and are collected again.
  for (std::uint32_t word = 0; word < kBitmapWords; ++word) {
    StoreBitmapWord(u.unclaimed, word, LoadBitmapWord(u.childless, word));
  }
  // Only the collected entries still in use change.
  for (std::uint32_t word = 0; word < kBitmapWords; ++word) {
    std::uint64_t freed = LoadBitmapWord(u.unclaimed, word) & LoadBitmapWord(u.inUse, word);
    if (freed == 0) continue;
    StoreBitmapWord(u.inUse, word, LoadBitmapWord(u.inUse, word) & ~freed);
    for (; freed != 0; freed &= freed - 1) {
      FreeEntry(static_cast<std::uint16_t>(word * 64 + std::countr_zero(freed)));
    }
  }
  u.nextFree = kFirstFreeCode;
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
