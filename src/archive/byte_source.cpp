#include "archive/byte_source.h"

#include <cstdint>
#include <limits>

#include "platform/memory_pool.h"

namespace archive {

ByteSourceState ByteSource;

namespace {

constexpr std::string_view kPlace = "ReadArchive";

}  // namespace

void TakeArchiveBuffer(std::string_view place) {
  ByteSource.archiveBuffer = platform::GetMem(kArchiveBufferSize, place);
  ByteSource.archiveBytes = &platform::Byte(ByteSource.archiveBuffer, 0);
}

void GiveBackArchiveBuffer() {
  platform::FreeMem(ByteSource.archiveBuffer, kArchiveBufferSize);
  ByteSource.archiveBytes = nullptr;
}

namespace {

// A failed open is cleared: the first block read reports it.
void StartArchive() {
  platform::IoResult();
  ByteSource.endOfArchive = false;
  RefillArchiveBuffer();
}

}  // namespace

void OpenArchive(std::string_view name) {
  platform::FileMode() = platform::kOpenModeReadDenyNone;
  platform::OpenFile(ByteSource.archiveFile, name);
  StartArchive();
}

void OpenArchiveOnHost(std::FILE* host) {
  platform::FileMode() = platform::kOpenModeReadDenyNone;
  platform::OpenFileOnHost(ByteSource.archiveFile, host);
  StartArchive();
}

void RefillArchiveBuffer() {
  ByteSourceState& s = ByteSource;
  s.archiveFill = platform::BlockRead(s.archiveFile, {s.archiveBytes, kArchiveBufferSize});
  platform::IoCheck(kPlace);
  if (s.archiveFill == 0) s.endOfArchive = true;
  s.archivePos = 1;
}

void ReadArchiveBytes(std::span<std::uint8_t> area) {
  for (std::uint8_t& byte : area) byte = static_cast<std::uint8_t>(ReadArchiveByte());
}

void SkipArchiveBytes(std::uint32_t count) {
  ByteSourceState& s = ByteSource;
  // Summed in 64 bits: a size field near 4 GB must skip forward, not wrap round
  // to a step back inside the buffer.
  const std::uint64_t target = std::uint64_t{s.archivePos} + count;
  if (target <= s.archiveFill) {
    s.archivePos = static_cast<std::uint16_t>(target);
    return;
  }
  const std::int32_t position = platform::FilePos(s.archiveFile);
  platform::IoCheck(kPlace);
  const std::int64_t unread = std::int64_t{s.archiveFill} - s.archivePos + 1;
  std::int64_t next = std::int64_t{position} - unread + count;
  // A target past what a DOS file pointer can name lies past the end of any
  // archive the layer can open: the refill then finds nothing, as it should.
  if (next > std::numeric_limits<std::int32_t>::max())
    next = std::numeric_limits<std::int32_t>::max();
  platform::Seek(s.archiveFile, static_cast<std::int32_t>(next));
  platform::IoResult();
  RefillArchiveBuffer();
}

void CloseArchive() {
  platform::CloseFile(ByteSource.archiveFile);
  platform::IoResult();
}

void StartMemberInput(std::uint32_t compressedSize) {
  ByteSource.memberBytesLeft = compressedSize;
  ByteSource.bitState = BitReaderState::kNeedFirstByte;
}

std::uint32_t ReadField(unsigned width) {
  ByteSourceState& s = ByteSource;
  if (s.bitState == BitReaderState::kNeedFirstByte) {
    if (ReadMemberByte() == kEndOfData) return kNoField;
    s.bitState = BitReaderState::kHoldingByte;
    s.bitOffset = 0;
  }
  if (s.bitState == BitReaderState::kEnded) return kNoField;
  std::uint32_t bits = s.archiveBytes[s.archivePos - 2] >> s.bitOffset;
  unsigned have = 8u - s.bitOffset;
  while (have < width) {
    const std::uint16_t byte = ReadMemberByte();
    if (byte == kEndOfData) {
      s.bitState = BitReaderState::kEnded;
      return kNoField;
    }
    bits |= std::uint32_t{byte} << have;
    have += 8;
  }
  const std::uint32_t field = bits & ((1u << width) - 1);
  have -= width;
  s.bitOffset = static_cast<std::uint8_t>(8 - have);
  if (have == 0) {
    // The next byte is fetched at once; the field stands even when there is none.
    if (ReadMemberByte() == kEndOfData) {
      s.bitState = BitReaderState::kEnded;
    } else {
      s.bitOffset = 0;
    }
  }
  return field;
}

}  // namespace archive
