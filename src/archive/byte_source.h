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
void RefillArchiveBuffer();
void ReadArchiveBytes(std::span<std::uint8_t> area);  // FFh bytes past the end
void SkipArchiveBytes(std::uint32_t count);
void CloseArchive();

// Sets the member's byte count and readies the bit reader for its first byte.
void StartMemberInput(std::uint32_t compressedSize);

// ReadField a byte fetch at a time, for the fields near the end of the buffer or
// of the member.
std::uint32_t ReadFieldByBytes(unsigned width);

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
//
// Fields are taken straight from the buffer while the current byte and the
// three behind it lie in the buffer and in the member; the bytes a field uses
// up are then counted off just as single fetches would have.
inline std::uint32_t ReadField(unsigned width) {
  ByteSourceState& s = ByteSource;
  if (s.bitState == BitReaderState::kHoldingByte && s.archivePos + 2u <= s.archiveFill &&
      s.memberBytesLeft >= 3) {
    std::uint32_t word;
    std::memcpy(&word, s.archiveBytes + s.archivePos - 2, sizeof word);
    const std::uint32_t field = (word >> s.bitOffset) & ((1u << width) - 1);
    const unsigned taken = s.bitOffset + width;
    s.archivePos = static_cast<std::uint16_t>(s.archivePos + taken / 8);
    s.memberBytesLeft -= taken / 8;
    s.bitOffset = static_cast<std::uint8_t>(taken % 8);
    return field;
  }
  return ReadFieldByBytes(width);
}

// ReadField with the end shown as kEndOfData, for fields narrower than 16 bits,
// where the two cannot be confused.
inline std::uint16_t ReadBits(unsigned width) {
  const std::uint32_t field = ReadField(width);
  return field == kNoField ? kEndOfData : static_cast<std::uint16_t>(field);
}

}  // namespace archive
