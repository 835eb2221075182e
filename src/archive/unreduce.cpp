#include "archive/unreduce.h"

#include <array>
#include <cstring>
#include <string>

#include "archive/byte_source.h"
#include "archive/output_sink.h"
#include "archive/table_words.h"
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

// The window, with its position in a register while a member is decoded;
// Unreducer gets the position back at the end.
class Window {
 public:
  Window() : bytes_(Unreducer.window), pos_(Unreducer.windowPos) {}
  ~Window() { Unreducer.windowPos = static_cast<std::uint16_t>(pos_); }

  void Emit(std::uint8_t byte) {
    WriteOutput(byte);
    bytes_[pos_] = byte;
    pos_ = (pos_ + 1) & kWindowMask;
  }

  // Byte by byte as far as the result goes, so that a copy longer than its
  // distance repeats what it has just written; before the start of the output
  // the window holds zeros.
  void Copy(unsigned distance, unsigned count) {
    unsigned from = (pos_ - distance) & kWindowMask;
    std::uint8_t* to = ReserveOutput(count);
    if (to == nullptr) {
      for (; count > 0; --count, from = (from + 1) & kWindowMask) Emit(bytes_[from]);
      return;
    }
    if (from + count <= kSlideWindowSize && pos_ + count <= kSlideWindowSize) {
      // Unbroken by the ring's end: the same byte-by-byte copy without the wrap.
      const std::uint8_t* source = bytes_ + from;
      std::uint8_t* target = bytes_ + pos_;
      const bool apart = from + count <= pos_ || pos_ + count <= from;
      if (apart && count <= kShortCopy) {
        CopyShort(source, target, to, count);
      } else if (apart) {
        // A long repeat that does not run into itself, as long phrases of text
        // come: two block copies.
        std::memcpy(to, source, count);
        std::memcpy(target, to, count);
      } else {
        for (unsigned i = 0; i < count; ++i) {
          const std::uint8_t byte = source[i];
          target[i] = byte;
          to[i] = byte;
        }
      }
      pos_ = (pos_ + count) & kWindowMask;
    } else {
      for (unsigned i = 0; i < count; ++i, from = (from + 1) & kWindowMask) {
        const std::uint8_t byte = bytes_[from];
        bytes_[pos_] = byte;
        to[i] = byte;
        pos_ = (pos_ + 1) & kWindowMask;
      }
    }
    CommitOutput(count);
  }

 private:
  std::uint8_t* const bytes_;
  unsigned pos_;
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
std::uint8_t Follower(const std::uint8_t* set, std::uint32_t index) {
  return set[2 + index % kSetRoom];
}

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

// Decodes symbols until the output reaches `size` or the data ends. A symbol
// is a plain byte, or 90h, which escapes a repeat: a length symbol (0 for a
// plain 90h), a second length symbol when the first's length bits are all
// ones, and a distance symbol. The repeat is read in one go, so the choice
// between a byte and a repeat is made once for each.
void DecodeSymbols(std::uint32_t size) {
  UnreduceState& u = Unreducer;
  const std::uint8_t* const sets = u.sets;
  const unsigned lengthMask = kLengthMask[u.compressionFactor];
  const unsigned distanceShift = 8u - u.compressionFactor;
  Window window;
  BitCursor bits;
  std::uint8_t last = u.lastSymbol;
  // The next symbol, kNoField once the data has ended.
  const auto next = [&] {
    const std::uint32_t symbol = ReadSymbol(bits, sets, last);
    if (symbol != kNoField) last = static_cast<std::uint8_t>(symbol);
    return symbol;
  };
  // Whether more output is wanted changes only where output is written: the
  // answer found there holds for the symbols up to the next write.
  const auto roomLeft = [size] {
    return OutputSink.outputCount < size && !OutputSink.destinationFull;
  };
  bool room = roomLeft();
  do {
    const std::uint32_t symbol = next();
    if (symbol == kNoField) break;
    if (symbol != kRepeatEscape) {
      window.Emit(static_cast<std::uint8_t>(symbol));
    } else {
      if (!room) break;  // an escape as the first symbol, with no room from the start
      const std::uint32_t lengthSymbol = next();
      if (lengthSymbol == kNoField) break;
      if (lengthSymbol == 0) {
        window.Emit(kRepeatEscape);
      } else {
        unsigned length = lengthSymbol & lengthMask;
        if (length == lengthMask) {
          const std::uint32_t more = next();
          if (more == kNoField) break;
          length += more;
        }
        const std::uint32_t distance = next();
        if (distance == kNoField) break;
        window.Copy((lengthSymbol >> distanceShift) * 256u + distance + 1, length + 3u);
      }
    }
    room = roomLeft();
  } while (room);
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

void Unreduce(std::uint8_t factor, std::uint32_t uncompressedSize) {
  UnreduceState& u = Unreducer;
  u.compressionFactor = factor;
  const bool setsRead = ReadFollowerSets();
  std::memset(u.window, 0, kSlideWindowSize);
  u.windowPos = 0;
  u.lastSymbol = 0;

  // A damaged member may end its data before its output reaches the size, or
  // claim a size far beyond its data: decoding stops where the data ends
  // instead of making up bytes. The test is "reached or passed", since a copy
  // of a damaged member may carry the count past the size without meeting it.
  if (setsRead) DecodeSymbols(uncompressedSize);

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
