// The archive's input: the file read through a 16384-byte buffer from the memory
// pool, a forward skip, the member reader that counts off the current member's
// compressed bytes, and the bit reader that hands the decoders fields of 1 to 16
// bits, least significant bit first.
//
// Every read returns a 16-bit value: 0 to 255 for a byte (or the bit field), and
// kEndOfData (FFFFh) once the data has ended; ReadField, for fields of up to 16
// bits, ends with kNoField instead. The per-byte paths are inline: the
// decoders call them for every code and symbol.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <span>
#include <string_view>

#include "platform/dos_files.h"
#include "platform/memory.h"

namespace archive {

inline constexpr std::uint16_t kEndOfData = 0xFFFF;
inline constexpr std::uint16_t kArchiveBufferSize = 16384;
// What ReadField returns once the data has ended: above every field, so that a
// 16-bit field of all ones stays a field.
inline constexpr std::uint32_t kNoField = 0x10000;

enum class BitReaderState : std::uint8_t {
  kNeedFirstByte,  // set for each member; a fetch that meets the end leaves it set
  kHoldingByte,
  kEnded,  // a fetch after the first met the end: no more fields this member
};

struct ByteSourceState {
  platform::Segment archiveBuffer = 0;
  std::uint8_t* archiveBytes = nullptr;  // the buffer in Ram, held while it is taken
  std::uint16_t archiveFill = 0;         // bytes the last block read delivered
  std::uint16_t archivePos = 1;          // 1-based; above archiveFill: used up
  bool endOfArchive = false;
  platform::DosFile archiveFile;

  // The member's compressed bytes not yet read. The format's count is signed
  // 32-bit; it is held unsigned so that counting off past zero wraps as defined
  // behaviour, and read as signed where the sign matters.
  std::uint32_t memberBytesLeft = 0;

  // The bit reader holds the member's current byte, the one the next bit comes
  // from, at archiveBytes[archivePos - 2], and has taken bitOffset of its bits.
  BitReaderState bitState = BitReaderState::kNeedFirstByte;
  std::uint8_t bitOffset = 0;
};

extern ByteSourceState ByteSource;

// The buffer for one call of the extraction; `place` names the caller in a
// run-time error report.
void TakeArchiveBuffer(std::string_view place);
void GiveBackArchiveBuffer();

// Sets the program-wide open mode to read-only deny-none, opens the file (a
// failure is cleared: the first block read reports it) and fills the buffer.
void OpenArchive(std::string_view name);
// The same on a host file the caller opened (platform::OpenFileOnHost).
void OpenArchiveOnHost(std::FILE* host);
void RefillArchiveBuffer();
void ReadArchiveBytes(std::span<std::uint8_t> area);  // FFh bytes past the end
void SkipArchiveBytes(std::uint32_t count);
void CloseArchive();

// Sets the member's byte count and readies the bit reader for its first byte.
void StartMemberInput(std::uint32_t compressedSize);

inline std::uint16_t ReadArchiveByte() {
  ByteSourceState& s = ByteSource;
  if (s.archivePos > s.archiveFill) RefillArchiveBuffer();
  if (s.endOfArchive) return kEndOfData;
  return s.archiveBytes[s.archivePos++ - 1];
}

// A byte past the file's end is counted off all the same.
inline std::uint16_t ReadMemberByte() {
  ByteSourceState& s = ByteSource;
  if (s.memberBytesLeft == 0) return kEndOfData;
  const std::uint16_t value = ReadArchiveByte();
  --s.memberBytesLeft;
  return value;
}

// The next `width` bits (1 to 16), the first bit taken as bit 0, or kNoField.
// A byte is fetched as soon as the one before is used up, even when no further
// bit is wanted yet, so a member whose last field ends on a byte boundary still
// gets that field and shows its end at the next call. Once a fetch has met the
// end, every call returns kNoField until the next member.
std::uint32_t ReadField(unsigned width);

// ReadField for a decoder's inner loop. While the current byte and the three
// behind it lie in the buffer and in the member, a field is one load, a shift
// and a mask on a position the compiler keeps in a register; elsewhere the
// cursor hands over to ReadField. ByteSource lags behind until Release(), which
// counts off the bytes the fields used up just as single fetches would have:
// nothing else may read the archive in between.
class BitCursor {
 public:
  BitCursor() { Take(); }

  std::uint32_t Read(unsigned width) {
    if (CanPeek()) {
      const std::uint32_t field = Peek() & ((1u << width) - 1);
      Skip(width);
      return field;
    }
    Release();
    const std::uint32_t field = ReadField(width);
    Take();
    return field;
  }

  // Whether Peek may be used: the next 25 bits at least lie in the buffer and
  // in the member.
  bool CanPeek() const { return bitPos_ < fastEnd_; }
  // The bits from the next one on, the next as bit 0, without taking them; only
  // the low 25 count. Skip then takes `count` of them (at most 16).
  std::uint32_t Peek() const {
    std::uint32_t word;
    std::memcpy(&word, current_ + bitPos_ / 8, sizeof word);
    return word >> bitPos_ % 8;
  }
  void Skip(unsigned count) { bitPos_ += count; }

  void Release() {
    if (fastEnd_ == 0) return;  // no field was taken here
    ByteSourceState& s = ByteSource;
    const std::uint32_t bytes = bitPos_ / 8;
    s.archivePos = static_cast<std::uint16_t>(s.archivePos + bytes);
    s.memberBytesLeft -= bytes;
    s.bitOffset = static_cast<std::uint8_t>(bitPos_ % 8);
    Take();
  }

 private:
  void Take() {
    const ByteSourceState& s = ByteSource;
    bitPos_ = s.bitOffset;
    fastEnd_ = 0;
    if (s.bitState != BitReaderState::kHoldingByte) return;
    current_ = s.archiveBytes + s.archivePos - 2;
    // The current byte and those behind it that are in the buffer and the member.
    const std::uint32_t inBuffer = s.archiveFill - (s.archivePos - 2u);
    const std::uint32_t available =
        s.memberBytesLeft < inBuffer - 1 ? s.memberBytesLeft + 1 : inBuffer;
    if (available >= 4) fastEnd_ = 8 * (available - 3);
  }

  const std::uint8_t* current_ = nullptr;  // the byte the position counts from
  std::uint32_t bitPos_ = 0;
  std::uint32_t fastEnd_ =
      0;  // a field starting below this bit lies in the four bytes that may be loaded
};

// ReadField with the end shown as kEndOfData, for fields narrower than 16 bits,
// where the two cannot be confused.
inline std::uint16_t ReadBits(unsigned width) {
  const std::uint32_t field = ReadField(width);
  return field == kNoField ? kEndOfData : static_cast<std::uint16_t>(field);
}

}  // namespace archive
