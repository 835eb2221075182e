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

// The longest copy that CopyShort takes.
constexpr unsigned kShortCopy = 16;

// `count` bytes (3 to kShortCopy) from `source` to `target` and `to`, none of
// which overlap: two loads that may overlap each other, the first and the last
// bytes, stand for the byte loop that most copies of text would take.
void CopyShort(const std::uint8_t* source, std::uint8_t* target, std::uint8_t* to, unsigned count) {
  const auto copy = [&](auto word) {
    const unsigned tail = count - sizeof word;
    decltype(word) head;
    std::memcpy(&head, source, sizeof head);
    std::memcpy(&word, source + tail, sizeof word);
    for (std::uint8_t* at : {target, to}) {
      std::memcpy(at, &head, sizeof head);
      std::memcpy(at + tail, &word, sizeof word);
    }
  };
  if (count >= 8) {
    copy(std::uint64_t{});
  } else if (count >= 4) {
    copy(std::uint32_t{});
  } else {
    copy(std::uint16_t{});
  }
}

// The repeat expander over the window, with its state in members that the
// compiler keeps in registers while a member is decoded; Unreducer gets them
// back at the end.
class Expander {
 public:
  Expander()
      : window_(Unreducer.window),
        lengthMask_(kLengthMask[Unreducer.compressionFactor]),
        distanceShift_(8u - Unreducer.compressionFactor),
        windowPos_(Unreducer.windowPos),
        runLength_(Unreducer.runLength),
        savedByte_(Unreducer.savedByte),
        state_(Unreducer.expandState) {}

  ~Expander() {
    UnreduceState& u = Unreducer;
    u.windowPos = static_cast<std::uint16_t>(windowPos_);
    u.runLength = static_cast<std::uint16_t>(runLength_);
    u.savedByte = static_cast<std::uint8_t>(savedByte_);
    u.expandState = static_cast<std::uint8_t>(state_);
  }

  void Expand(std::uint8_t symbol) {
    if (state_ == kPlain && symbol != kRepeatEscape) {  // most symbols: a plain byte
      Emit(symbol);
      return;
    }
    switch (state_) {
      case kPlain:
        if (symbol == kRepeatEscape) {
          state_ = kAfterEscape;
        } else {
          Emit(symbol);
        }
        break;
      case kAfterEscape:
        if (symbol == 0) {
          Emit(kRepeatEscape);
          state_ = kPlain;
        } else {
          savedByte_ = symbol;
          runLength_ = symbol & lengthMask_;
          state_ = runLength_ == lengthMask_ ? kLongLength : kDistance;
        }
        break;
      case kLongLength:
        runLength_ += symbol;
        state_ = kDistance;
        break;
      default:
        Copy((savedByte_ >> distanceShift_) * 256u + symbol + 1, runLength_ + 3u);
        state_ = kPlain;
        break;
    }
  }

 private:
  void Emit(std::uint8_t byte) {
    WriteOutput(byte);
    window_[windowPos_] = byte;
    windowPos_ = (windowPos_ + 1) & kWindowMask;
  }

  // Byte by byte as far as the result goes, so that a copy longer than its
  // distance repeats what it has just written; before the start of the output
  // the window holds zeros.
  void Copy(unsigned distance, unsigned count) {
    unsigned from = (windowPos_ - distance) & kWindowMask;
    std::uint8_t* to = ReserveOutput(count);
    if (to == nullptr) {
      for (; count > 0; --count, from = (from + 1) & kWindowMask) Emit(window_[from]);
      return;
    }
    if (from + count <= kSlideWindowSize && windowPos_ + count <= kSlideWindowSize) {
      // Unbroken by the ring's end: the same byte-by-byte copy without the wrap.
      const std::uint8_t* source = window_ + from;
      std::uint8_t* target = window_ + windowPos_;
      const bool apart = from + count <= windowPos_ || windowPos_ + count <= from;
      if (apart && count <= kShortCopy) {
        CopyShort(source, target, to, count);
      } else {
        for (unsigned i = 0; i < count; ++i) {
          const std::uint8_t byte = source[i];
          target[i] = byte;
          to[i] = byte;
        }
      }
      windowPos_ = (windowPos_ + count) & kWindowMask;
    } else {
      for (unsigned i = 0; i < count; ++i, from = (from + 1) & kWindowMask) {
        const std::uint8_t byte = window_[from];
        window_[windowPos_] = byte;
        to[i] = byte;
        windowPos_ = (windowPos_ + 1) & kWindowMask;
      }
    }
    CommitOutput(count);
  }

  std::uint8_t* const window_;
  const unsigned lengthMask_;
  const unsigned distanceShift_;
  unsigned windowPos_;
  unsigned runLength_;
  unsigned savedByte_;
  unsigned state_;
};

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

// BitsForFollowers of every count a set can announce in its 6 bits.
constexpr std::array<std::uint8_t, 64> kIndexWidths = [] {
  std::array<std::uint8_t, 64> widths{};
  for (std::size_t count = 0; count < widths.size(); ++count) {
    widths[count] = BitsForFollowers(static_cast<std::uint8_t>(count));
  }
  return widths;
}();

// An index at or past the set's count only comes with damaged data. Below 32
// it takes whatever the set's room holds; past the room (a count above 32 gives
// 6-bit indexes) it wraps round inside it, so the set is never left.
std::uint8_t Follower(const std::uint8_t* set, std::uint32_t index) { return set[2 + index % kSetRoom]; }

// The next symbol after `last`, or kNoField when the data has ended.
std::uint32_t ReadSymbol(BitCursor& bits, const std::uint8_t* sets, std::uint8_t last) {
  const std::uint8_t* set = sets + last * kSetSize;
  const std::uint16_t count = LoadWord(set, 0);
  const unsigned indexWidth = kIndexWidths[count % kIndexWidths.size()];
  if (bits.CanPeek()) {
    // The flag, and the literal or the index behind it, in one look.
    const std::uint32_t ahead = bits.Peek();
    if (count == 0) {
      bits.Skip(8);
      return ahead & 0xFF;
    }
    if (ahead & 1) {
      bits.Skip(9);
      return ahead >> 1 & 0xFF;
    }
    bits.Skip(1 + indexWidth);
    return Follower(set, ahead >> 1 & ((1u << indexWidth) - 1));
  }
  if (count == 0) return bits.Read(8);
  const std::uint32_t literal = bits.Read(1);
  if (literal != 0) return literal == kNoField ? kNoField : bits.Read(8);
  const std::uint32_t index = bits.Read(indexWidth);
  return index == kNoField ? kNoField : Follower(set, index);
}

// Decodes symbols until the output reaches `size` or the data ends.
void DecodeSymbols(std::uint32_t size) {
  UnreduceState& u = Unreducer;
  const std::uint8_t* const sets = u.sets;
  Expander expander;
  BitCursor bits;
  std::uint8_t last = u.lastSymbol;
  do {
    const std::uint32_t symbol = ReadSymbol(bits, sets, last);
    if (symbol == kNoField) break;
    last = static_cast<std::uint8_t>(symbol);
    expander.Expand(last);
  } while (OutputSink.outputCount < size && !OutputSink.destinationFull);
  bits.Release();
  u.lastSymbol = last;
}

}  // namespace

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
  if (setsRead) DecodeSymbols(Walker.memberHeader.uncompressedSize);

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
