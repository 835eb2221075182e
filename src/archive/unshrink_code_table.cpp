#include "archive/unshrink_code_table.h"

#include <bit>
#include <cstring>
#include <string_view>

#include "platform/memory_pool.h"

namespace archive {
namespace {

constexpr std::uint32_t kCodeTableSize = 5u * kCodeCount;
constexpr std::uint32_t kFreeCodesSize = 2u * (kCodeCount - kFirstFreeCode);
constexpr std::uint32_t kDecodeStackSize = 2u * kCodeCount;
static_assert(kCodeTableSize == 40960 && kFreeCodesSize == 15870 && kDecodeStackSize == 16384);
constexpr std::uint32_t kBitmapWords = kCodeCount / 64;
constexpr std::uint32_t kBitmapSize = kCodeCount / 8;
static_assert(shrink::kStackSize + 4 * kBitmapSize <= kDecodeStackSize);
constexpr std::string_view kPlace = "Unshrink";

// The code's bit set or cleared when `when` holds, and left as it is when not,
// without a jump: whether a code just gained its first child or lost its last
// follows the data and would be guessed wrong too often.
void SetCodeBitIf(std::uint8_t* bitmap, std::uint16_t code, bool when) {
  bitmap[code / 8] = static_cast<std::uint8_t>(bitmap[code / 8] | unsigned{when} << code % 8);
}

void ClearCodeBitIf(std::uint8_t* bitmap, std::uint16_t code, bool when) {
  bitmap[code / 8] = static_cast<std::uint8_t>(bitmap[code / 8] & ~(unsigned{when} << code % 8));
}

}  // namespace

namespace shrink {
namespace {

void SetStringLength(const Tables& t, std::uint16_t code, std::uint16_t length) {
  StoreWord(t.lengths, code - kFirstFreeCode, length);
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

}  // namespace

void AddCode(std::uint16_t prefix, std::uint8_t byte) {
  const Tables t = CurrentTables();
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

void PartialClear() {
  const Tables t = CurrentTables();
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

}  // namespace shrink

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
  u.unclaimed = u.stack + shrink::kStackSize;
  u.childless = u.unclaimed + kBitmapSize;
  u.inUse = u.childless + kBitmapSize;
  u.freedByLastClear = u.inUse + kBitmapSize;
  std::memset(u.lengths, 0, kFreeCodesSize);
  std::memset(u.unclaimed, 0, 4 * kBitmapSize);
  for (std::uint32_t code = 0; code < kCodeCount; ++code) {
    StoreWord(u.parents, code, kFreeEntry);
    StoreWord(u.childCounts, code, 0);
    u.suffixes[code] = code < shrink::kEscapeCode ? static_cast<std::uint8_t>(code) : 0;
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

}  // namespace archive
