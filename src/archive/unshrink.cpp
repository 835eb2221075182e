#include "archive/unshrink.h"

#include <algorithm>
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
constexpr std::uint32_t kStackSize = kCodeCount;
static_assert(kStackSize + 4 * kBitmapSize <= kDecodeStackSize);

constexpr std::uint16_t kEscapeCode = 256;
constexpr std::uint16_t kWiden = 1;
constexpr std::uint16_t kClear = 2;
constexpr std::uint8_t kFirstCodeSize = 9;
// Each 256,1 adds a bit, and a well-formed member never passes 13. A damaged one
// may ask for more; the width stops at the widest field the bit reader delivers,
// and any code above 8191 read at that width ends the member as an invalid code.
constexpr std::uint8_t kWidestCode = 16;
constexpr std::string_view kPlace = "Unshrink";

// The member's tables, copied out of Unshrinker into a constant local for the
// decoding: stores through byte pointers would otherwise make the compiler load
// every address again after each one.
struct Tables {
  std::uint8_t* parents;
  std::uint8_t* childCounts;
  std::uint8_t* suffixes;
  std::uint8_t* lengths;
  std::uint8_t* unclaimed;
  std::uint8_t* childless;
  std::uint8_t* inUse;
  std::uint8_t* freedByLastClear;
  std::uint8_t* stack;
};

Tables CurrentTables() {
  const UnshrinkState& u = Unshrinker;
  return {u.parents,   u.childCounts, u.suffixes,         u.lengths, u.unclaimed,
          u.childless, u.inUse,       u.freedByLastClear, u.stack};
}

std::uint16_t Parent(const Tables& t, std::uint16_t code) { return LoadWord(t.parents, code); }

// 1 for a code below 257; above, the length table's entry: 0 for a free code and
// where the length is not known.
std::uint16_t StringLength(const Tables& t, std::uint16_t code) {
  return code < kFirstFreeCode ? 1 : LoadWord(t.lengths, code - kFirstFreeCode);
}

void SetStringLength(const Tables& t, std::uint16_t code, std::uint16_t length) {
  StoreWord(t.lengths, code - kFirstFreeCode, length);
}

// The code's bit set or cleared when `when` holds, and left as it is when not,
// without a jump: whether a code just gained its first child or lost its last
// follows the data and would be guessed wrong too often.
void SetCodeBitIf(std::uint8_t* bitmap, std::uint16_t code, bool when) {
  bitmap[code / 8] = static_cast<std::uint8_t>(bitmap[code / 8] | unsigned{when} << code % 8);
}

void ClearCodeBitIf(std::uint8_t* bitmap, std::uint16_t code, bool when) {
  bitmap[code / 8] = static_cast<std::uint8_t>(bitmap[code / 8] & ~(unsigned{when} << code % 8));
}

// The lowest code still to be handed out, taken off the set, or kCodeCount when
// there is none. Codes go out lowest first, so none lies below nextFree.
std::uint16_t TakeLowestUnclaimed(const Tables& t) {
  UnshrinkState& u = Unshrinker;
  for (std::uint32_t word = u.nextFree / 64; word < kBitmapWords; ++word) {
    const std::uint64_t bits = LoadBitmapWord(t.unclaimed, word);
    if (bits != 0) {
      StoreBitmapWord(t.unclaimed, word, bits & (bits - 1));
      const auto code = static_cast<std::uint16_t>(word * 64 + std::countr_zero(bits));
      u.nextFree = static_cast<std::uint16_t>(code + 1);
      return code;
    }
  }
  u.nextFree = kCodeCount;
  return kCodeCount;
}

// Gives the next free code the string prefix + byte; nothing when the table is full.
void AddCode(const Tables& t, std::uint16_t prefix, std::uint8_t byte) {
  const std::uint16_t code = TakeLowestUnclaimed(t);
  if (code == kCodeCount) return;
  // A chain is complete when the prefix's is: a code on a free prefix (a
  // damaged member's) gets no length, nor does anything built on it.
  const std::uint16_t prefixLength = StringLength(t, prefix);
  SetStringLength(t, code, prefixLength == 0 ? 0 : static_cast<std::uint16_t>(prefixLength + 1));
  StoreWord(t.parents, code, prefix);
  t.suffixes[code] = byte;
  const std::uint16_t children = LoadWord(t.childCounts, prefix);
  StoreWord(t.childCounts, prefix, static_cast<std::uint16_t>(children + 1));
  ClearCodeBitIf(t.childless, prefix, children == 0 && prefix >= kFirstFreeCode);
}

// Frees an entry in use that has no children; its parent loses a child.
void FreeEntry(const Tables& t, std::uint16_t code) {
  const std::uint16_t parent = Parent(t, code);
  const auto children = static_cast<std::uint16_t>(LoadWord(t.childCounts, parent) - 1);
  StoreWord(t.childCounts, parent, children);
  SetCodeBitIf(t.childless, parent, children == 0 && parent >= kFirstFreeCode);
  StoreWord(t.parents, code, kFreeEntry);
  t.suffixes[code] = 0;
  SetStringLength(t, code, 0);
}

// Frees every entry that no other entry points to; new entries then take the
// lowest freed codes first.
void PartialClear(const Tables& t) {
  // Every childless code is collected before any is freed, so an entry that
  // loses its last child in this clear survives it. Free entries are childless
  // too, unless a code was added on one since, and are collected again. The
  // codes in use are those the last clear left in use and those handed out
  // since.
  for (std::uint32_t word = 0; word < kBitmapWords; ++word) {
    const std::uint64_t handedOut =
        LoadBitmapWord(t.freedByLastClear, word) & ~LoadBitmapWord(t.unclaimed, word);
    StoreBitmapWord(t.inUse, word, LoadBitmapWord(t.inUse, word) | handedOut);
    const std::uint64_t collected = LoadBitmapWord(t.childless, word);
    StoreBitmapWord(t.freedByLastClear, word, collected);
    StoreBitmapWord(t.unclaimed, word, collected);
  }
  // Only the collected entries still in use change.
  for (std::uint32_t word = 0; word < kBitmapWords; ++word) {
    std::uint64_t freed = LoadBitmapWord(t.freedByLastClear, word) & LoadBitmapWord(t.inUse, word);
    if (freed == 0) continue;
    StoreBitmapWord(t.inUse, word, LoadBitmapWord(t.inUse, word) & ~freed);
    for (; freed != 0; freed &= freed - 1) {
      FreeEntry(t, static_cast<std::uint16_t>(word * 64 + std::countr_zero(freed)));
    }
  }
  Unshrinker.nextFree = kFirstFreeCode;
}

[[noreturn]] void StackOverflow() {
  FlushOutput();
  platform::ConsoleWriteLine();
  platform::ConsoleWriteLine("Stack Overflow (" + std::to_string(Unshrinker.stackDepth) + ")!");
  platform::EndProgram(0);
}

void Push(const Tables& t, std::uint8_t byte) {
  UnshrinkState& u = Unshrinker;
  if (u.stackDepth > kStackSize - 1) StackOverflow();
  t.stack[u.stackDepth++] = byte;
}

// WriteString the long way, which every string can take: the chain is walked
// onto the stack and the stack written out.
std::uint8_t WriteStringThroughStack(const Tables& t, std::uint16_t code, std::uint16_t previous,
                                     std::uint8_t previousFirst) {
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

// The string of `code`, `length` bytes long, into to[0] to to[length - 1],
// walking its chain from the last byte back to the first; returns the first.
std::uint8_t WriteChain(const Tables& t, std::uint8_t* to, std::uint16_t code,
                        std::uint16_t length) {
  for (std::uint8_t* at = to + length - 1; at != to; --at) {
    *at = t.suffixes[code];
    code = Parent(t, code);
  }
  *to = t.suffixes[code];
  return *to;
}

// The string of `code` (at most 8191, and not the escape) goes out first byte
// first; returns that first byte. `previous` and `previousFirst` stand for the
// code before it.
std::uint8_t WriteString(const Tables& t, std::uint16_t code, std::uint16_t previous,
                         std::uint8_t previousFirst) {
  // A free code is the one about to be defined: the previous string and its
  // first byte once more.
  const bool undefined = code >= kFirstFreeCode && Parent(t, code) == kFreeEntry;
  const std::uint16_t base = undefined ? previous : code;
  const std::uint16_t baseLength = StringLength(t, base);
  if (baseLength != 0) {
    const std::uint16_t length = baseLength + (undefined ? 1 : 0);
    if (std::uint8_t* to = ReserveOutput(length)) {
      if (undefined) to[baseLength] = previousFirst;
      const std::uint8_t first = WriteChain(t, to, base, baseLength);
      CommitOutput(length);
      return first;
    }
  }
  return WriteStringThroughStack(t, code, previous, previousFirst);
}

// The strings of two codes side by side, `first` going out before `second`, when
// both are of known length and both fit the output buffer before it goes out;
// false, with nothing written, when not. Their chains are walked together, so
// that each step's two table loads overlap: a walk is a chain of loads, each
// waiting for the one before. The first bytes come back in `firstBytes`.
bool WriteTwoStrings(const Tables& t, std::uint16_t first, std::uint16_t second,
                     std::uint8_t (&firstBytes)[2]) {
  const std::uint16_t firstLength = StringLength(t, first);
  const std::uint16_t secondLength = StringLength(t, second);
  if (firstLength == 0 || secondLength == 0) return false;
  std::uint8_t* const to = ReserveOutput(firstLength + secondLength);
  if (to == nullptr) return false;
  // One walk of the longer string's length: the shorter string's walk stops at
  // its first byte and stays there, rewriting it. Masks rather than jumps hold
  // it there: the loop's end is then the one jump a walk mispredicts, once for
  // two strings.
  std::uint8_t* firstAt = to + firstLength - 1;
  std::uint8_t* secondAt = to + firstLength + secondLength - 1;
  std::uint8_t* const secondTo = to + firstLength;
  std::uint32_t firstCode = first;
  std::uint32_t secondCode = second;
  for (unsigned steps = std::max(firstLength, secondLength); steps > 1; --steps) {
    *firstAt = t.suffixes[firstCode];
    *secondAt = t.suffixes[secondCode];
    const std::uint32_t firstOn = 0u - static_cast<std::uint32_t>(firstAt != to);
    const std::uint32_t secondOn = 0u - static_cast<std::uint32_t>(secondAt != secondTo);
    firstCode =
        (Parent(t, static_cast<std::uint16_t>(firstCode)) & firstOn) | (firstCode & ~firstOn);
    secondCode =
        (Parent(t, static_cast<std::uint16_t>(secondCode)) & secondOn) | (secondCode & ~secondOn);
    firstAt += static_cast<std::int32_t>(firstOn);
    secondAt += static_cast<std::int32_t>(secondOn);
  }
  *firstAt = t.suffixes[firstCode];
  *secondAt = t.suffixes[secondCode];
  firstBytes[0] = *to;
  firstBytes[1] = *secondTo;
  CommitOutput(firstLength + secondLength);
  return true;
}

// Whether a code stands for a string now: a single byte, or an entry in use.
bool Defined(const Tables& t, std::uint32_t code) {
  return code < kFirstFreeCode
             ? code != kEscapeCode
             : code < kCodeCount && Parent(t, static_cast<std::uint16_t>(code)) != kFreeEntry;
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
  u.lengths = &platform::Byte(u.freeCodes, 0);
  u.stack = &platform::Byte(u.decodeStack, 0);
  u.unclaimed = u.stack + kStackSize;
  u.childless = u.unclaimed + kBitmapSize;
  u.inUse = u.childless + kBitmapSize;
  u.freedByLastClear = u.inUse + kBitmapSize;
  std::memset(u.lengths, 0, kFreeCodesSize);
  std::memset(u.unclaimed, 0, 4 * kBitmapSize);
  for (std::uint32_t code = 0; code < kCodeCount; ++code) {
    StoreWord(u.parents, code, kFreeEntry);
    StoreWord(u.childCounts, code, 0);
    u.suffixes[code] = code < kEscapeCode ? static_cast<std::uint8_t>(code) : 0;
    if (code >= kFirstFreeCode) {
      SetCodeBitIf(u.unclaimed, code, true);
      SetCodeBitIf(u.childless, code, true);
      SetCodeBitIf(u.freedByLastClear, code, true);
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
  u.parents = u.childCounts = u.suffixes = u.lengths = u.unclaimed = u.childless = u.inUse =
      u.freedByLastClear = u.stack = nullptr;
}

void Unshrink() {
  UnshrinkState& u = Unshrinker;
  const Tables t = CurrentTables();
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
    if (code == kEscapeCode) {
      const std::uint32_t command = bits.Read(codeSize);
      if (command == kWiden) {
        if (codeSize < kWidestCode) u.codeSize = static_cast<std::uint8_t>(++codeSize);
      } else if (command == kClear) {
        PartialClear(t);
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
        const std::uint8_t first = WriteString(t, current, previous, previousFirst);
        AddCode(t, previous, first);
        previous = current;
        previousFirst = first;
      };
      // The code behind is read ahead where that touches nothing but the
      // cursor. When both codes stand for strings already, and so neither is
      // the entry the first is about to add, both go out in one walk.
      if (bits.CanPeek() && Defined(t, current)) {
        code = bits.Read(codeSize);
        std::uint8_t firstBytes[2];
        if (Defined(t, code) &&
            WriteTwoStrings(t, current, static_cast<std::uint16_t>(code), firstBytes)) {
          AddCode(t, previous, firstBytes[0]);
          AddCode(t, current, firstBytes[1]);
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
