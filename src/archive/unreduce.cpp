#include "archive/unreduce.h"

#include <array>
#include <cstring>
#include <string>

#include "archive/byte_source.h"
#include "archive/output_sink.h"
#include "archive/table_words.h"
#include "archive/zip_walker.h"
#include "platform/console.h"
#include "platform/memory_pool.h"

namespace archive {

UnreduceState Unreducer;

namespace {

constexpr std::uint32_t kSetCount = 256;
constexpr std::uint32_t kSetRoom = 32;
constexpr std::uint32_t kSetSize = 2 + kSetRoom;
constexpr std::uint32_t kFollowerSetsSize = kSetCount * kSetSize;
static_assert(kFollowerSetsSize == 8704);

constexpr std::uint8_t kRepeatEscape = 0x90;
constexpr std::uint16_t kWindowMask = kSlideWindowSize - 1;
constexpr std::string_view kPlace = "Unreduce";

// factor:                         -    1     2     3     4
constexpr std::array<std::uint8_t, 5> kLengthMask = {0, 0x7F, 0x3F, 0x1F, 0x0F};

enum ExpandState : std::uint8_t { kPlain, kAfterEscape, kLongLength, kDistance };

std::uint8_t* FollowerSet(std::uint8_t symbol) { return Unreducer.sets + symbol * kSetSize; }

void EmitByte(std::uint8_t byte) {
  UnreduceState& u = Unreducer;
  WriteOutput(byte);
  u.window[u.windowPos] = byte;
  u.windowPos = (u.windowPos + 1) & kWindowMask;
}

void ExpandSymbol(std::uint8_t symbol) {
  UnreduceState& u = Unreducer;
  const std::uint8_t lengthMask = kLengthMask[u.compressionFactor];
  switch (u.expandState) {
    case kPlain:
      if (symbol == kRepeatEscape) {
        u.expandState = kAfterEscape;
      } else {
        EmitByte(symbol);
      }
      break;
    case kAfterEscape:
      if (symbol == 0) {
        EmitByte(kRepeatEscape);
        u.expandState = kPlain;
      } else {
        u.savedByte = symbol;
        u.runLength = symbol & lengthMask;
        u.expandState = u.runLength == lengthMask ? kLongLength : kDistance;
      }
      break;
    case kLongLength:
      u.runLength = static_cast<std::uint16_t>(u.runLength + symbol);
      u.expandState = kDistance;
      break;
    default: {
      const unsigned distance = (u.savedByte >> (8 - u.compressionFactor)) * 256u + symbol + 1;
      // Byte by byte, so that a copy longer than its distance repeats what it
      // has just written; before the start of the output the window holds zeros.
      unsigned from = (u.windowPos - distance) & kWindowMask;
      for (unsigned n = u.runLength + 3u; n > 0; --n) {
        EmitByte(u.window[from]);
        from = (from + 1) & kWindowMask;
      }
      u.expandState = kPlain;
      break;
    }
  }
}

// Reads the 256 sets, the last symbol's first. A set announces up to 63
// followers in its 6 bits but has room for 32: all of them are read, so that
// the data behind stays in step, and the first 32 are kept. False when the data
// ends on the way.
bool ReadFollowerSets() {
  for (int symbol = kSetCount - 1; symbol >= 0; --symbol) {
    const std::uint16_t count = ReadBits(6);
    if (count == kEndOfData) return false;
    std::uint8_t* set = FollowerSet(static_cast<std::uint8_t>(symbol));
    StoreWord(set, 0, count);
    for (std::uint16_t i = 0; i < count; ++i) {
      const std::uint16_t follower = ReadBits(8);
      if (follower == kEndOfData) return false;
      if (i < kSetRoom) set[2 + i] = static_cast<std::uint8_t>(follower);
    }
  }
  return true;
}

// The next symbol, or kEndOfData when the data has ended.
std::uint16_t ReadSymbol() {
  const std::uint8_t* set = FollowerSet(Unreducer.lastSymbol);
  const std::uint16_t count = LoadWord(set, 0);
  if (count == 0) return ReadBits(8);
  const std::uint16_t literal = ReadBits(1);
  if (literal != 0) return literal == kEndOfData ? kEndOfData : ReadBits(8);
  const std::uint16_t index = ReadBits(BitsForFollowers(static_cast<std::uint8_t>(count)));
  if (index == kEndOfData) return kEndOfData;
  // An index at or past the set's count only comes with damaged data. Below 32
  // it takes whatever the set's room holds; past the room (a count above 32
  // gives 6-bit indexes) it wraps round inside it, so the set is never left.
  return set[2 + (index % kSetRoom)];
}

}  // namespace

std::uint8_t BitsForFollowers(std::uint8_t count) {
  if (count == 1 || count == 2) return 1;
  if (count == 3 || count == 4) return 2;
  if (count >= 5 && count <= 8) return 3;
  if (count >= 9 && count <= 16) return 4;
  if (count >= 17 && count <= 32) return 5;
  return 6;
}

void TakeUnreduceTables() {
  UnreduceState& u = Unreducer;
  u.followerSets = platform::GetMem(kFollowerSetsSize, kPlace);
  u.slideWindow = platform::GetMem(kSlideWindowSize, kPlace);
  u.sets = &platform::Byte(u.followerSets, 0);
  u.window = &platform::Byte(u.slideWindow, 0);
}

void Unreduce(std::uint8_t factor) {
  UnreduceState& u = Unreducer;
  u.compressionFactor = factor;
  const bool setsRead = ReadFollowerSets();
  u.expandState = kPlain;
  std::memset(u.window, 0, kSlideWindowSize);
  u.windowPos = 0;
  u.lastSymbol = 0;

  // A damaged member may end its data before its output reaches the size, or
  // claim a size far beyond its data: decoding stops where the data ends
  // instead of making up bytes. The test is "reached or passed", since a copy
  // of a damaged member may carry the count past the size without meeting it.
  const std::uint32_t size = Walker.memberHeader.uncompressedSize;
  if (setsRead) {
    do {
      const std::uint16_t symbol = ReadSymbol();
      if (symbol == kEndOfData) break;
      ExpandSymbol(static_cast<std::uint8_t>(symbol));
      u.lastSymbol = static_cast<std::uint8_t>(symbol);
    } while (OutputSink.outputCount < size && !OutputSink.destinationFull);
  }

  platform::ConsoleWriteLine("B4 Followers" + std::to_string(platform::MemAvail()));
  platform::FreeMem(u.followerSets, kFollowerSetsSize);
  u.sets = nullptr;
}

void CleanUpUnreduce() {
  UnreduceState& u = Unreducer;
  platform::ConsoleWriteLine("B4 CleanUp UnReduce " + std::to_string(platform::MemAvail()));
  platform::FreeMem(u.slideWindow, kSlideWindowSize);
  u.window = nullptr;
  platform::ConsoleWriteLine("After CleanUp UnReduce " + std::to_string(platform::MemAvail()));
}

}  // namespace archive
