#include "archive/zip_walker.h"

#include <algorithm>

#include "archive/byte_source.h"
#include "archive/name_match.h"
#include "archive/output_sink.h"
#include "archive/unreduce.h"
#include "archive/unshrink.h"
#include "platform/console.h"
#include "platform/program.h"
#include "platform/video_bios.h"

namespace archive {

WalkerState Walker;

namespace {

using Signature = std::array<std::uint8_t, 4>;
constexpr Signature kLocalHeaderSignature = {0x50, 0x4B, 0x03, 0x04};
constexpr Signature kCentralHeaderSignature = {0x50, 0x4B, 0x01, 0x02};
constexpr std::size_t kHeaderSize = 26;
constexpr std::uint16_t kLongestField = 255;
constexpr std::string_view kPlace = "ExtractMembers";

using RawHeader = std::array<std::uint8_t, kHeaderSize>;

std::uint16_t Word16(const RawHeader& raw, std::size_t at) {
  return static_cast<std::uint16_t>(raw[at] | raw[at + 1] << 8);
}

std::uint32_t Word32(const RawHeader& raw, std::size_t at) {
  return Word16(raw, at) | std::uint32_t{Word16(raw, at + 2)} << 16;
}

MemberHeader ParseHeader(const RawHeader& raw) {
  return {.versionNeeded = Word16(raw, 0),
          .flags = Word16(raw, 2),
          .method = Word16(raw, 4),
          .time = Word16(raw, 6),
          .date = Word16(raw, 8),
          .crc32 = Word32(raw, 10),
          .compressedSize = Word32(raw, 14),
          .uncompressedSize = Word32(raw, 18),
          .nameLength = Word16(raw, 22),
          .extraLength = Word16(raw, 24)};
}

void ReadField(platform::String255& field, std::uint16_t length) {
  std::array<std::uint8_t, kLongestField> bytes;
  ReadArchiveBytes({bytes.data(), length});
  field.Assign({reinterpret_cast<const char*>(bytes.data()), length});
}

platform::String255 Joined(std::string_view a, std::string_view b, std::string_view c = {}) {
  platform::String255 text(a);
  text.Append(b);
  text.Append(c);
  return text;
}

bool MatchesPatternList() {
  return std::any_of(
      Walker.patternList.begin(), Walker.patternList.begin() + Walker.patternCount,
      [](const platform::String255& pattern) { return MatchName(pattern, Walker.memberName); });
}

// Copies the member's compressed bytes, as many as its header states. Where the
// file ends first, each byte read past the end is the end marker, whose low byte
// FFh is what lands: the member is completed with FFh bytes, and the walk then
// meets the end of the archive and stops without an error.
void CopyStored() {
  ByteSourceState& s = ByteSource;
  while (static_cast<std::int32_t>(s.memberBytesLeft) > 0 && !OutputSink.destinationFull) {
    if (s.endOfArchive) {
      // The same FFh without the empty block read each further byte would cost.
      --s.memberBytesLeft;
      WriteOutput(kEndOfData & 0xFF);
      continue;
    }
    WriteOutput(static_cast<std::uint8_t>(ReadMemberByte()));
  }
}

void DecodeMember() {
  const std::uint16_t method = Walker.memberHeader.method;
  StartMemberInput(Walker.memberHeader.compressedSize);
  if (method == kStored) {
    CopyStored();
  } else if (method == kShrunk) {
    TakeUnshrinkTables();
    Unshrink();
    GiveBackUnshrinkTables();
  } else if (method >= kReducedFirst && method <= kReducedLast) {
    TakeUnreduceTables();
    Unreduce(static_cast<std::uint8_t>(method - 1));
    CleanUpUnreduce();
  } else {
    platform::ConsoleWriteLine(Joined("Unknown compression method used on ", Walker.memberName));
    platform::ConsoleWriteLine(Joined("Skipping ", Walker.memberName, " ..."));
    SkipArchiveBytes(Walker.memberHeader.compressedSize);
    return;
  }
  // A member stopped by the end of the destination leaves its unread data
  // behind; the walk goes on at the next header all the same.
  if (OutputSink.destinationFull && ByteSource.memberBytesLeft != 0) {
    SkipArchiveBytes(ByteSource.memberBytesLeft);
    ByteSource.memberBytesLeft = 0;
  }
}

}  // namespace

void ExtractMembers(std::string_view archiveName, std::string_view pattern,
                    std::span<std::uint8_t> destination) {
  Walker.patternList[0] = pattern;
  Walker.patternCount = 1;
  SetDestination(destination);
  OpenWalk(archiveName);
  while (ReadLocalHeader()) {
    if (MatchesPatternList()) {
      ExtractMember();
    } else {
      SkipMember();
    }
  }
  CloseWalk();
}

void OpenWalk(std::string_view archiveName) {
  Walker.archiveName = archiveName;
  TakeArchiveBuffer(kPlace);
  TakeOutputBuffer(kPlace);
  OpenArchive(Walker.archiveName);
}

void OpenWalkOnHost(std::FILE* host, std::string_view shownName) {
  Walker.archiveName = shownName;  // for messages only, cut at 255
  TakeArchiveBuffer(kPlace);
  TakeOutputBuffer(kPlace);
  OpenArchiveOnHost(host);
}

bool ReadLocalHeader() {
  if (ByteSource.endOfArchive) return false;
  Signature signature;
  ReadArchiveBytes(signature);
  if (signature == kCentralHeaderSignature) {
    ByteSource.endOfArchive = true;
    return false;
  }
  if (signature != kLocalHeaderSignature) {
    FatalArchiveError(Joined("Missing or invalid local file header in ", Walker.archiveName));
  }
  RawHeader raw;
  ReadArchiveBytes(raw);
  Walker.memberHeader = ParseHeader(raw);
  if (Walker.memberHeader.nameLength > kLongestField) {
    FatalArchiveError("Filename of compressed file exceeds 255 characters!");
  }
  ReadField(Walker.memberName, Walker.memberHeader.nameLength);
  if (Walker.memberHeader.extraLength > kLongestField) {
    FatalArchiveError("Extra field of compressed file exceeds 255 characters!");
  }
  ReadField(Walker.extraField, Walker.memberHeader.extraLength);
  return true;
}

void ExtractMember() {
  StartOutput();
  DecodeMember();
  FlushOutput();
}

void SkipMember() { SkipArchiveBytes(Walker.memberHeader.compressedSize); }

std::uint32_t SkipUnusedMemberBytes() {
  const ByteSourceState& s = ByteSource;
  // Counted off past the file's end, the count goes below zero: nothing is left.
  const std::int32_t left = std::max(static_cast<std::int32_t>(s.memberBytesLeft), std::int32_t{0});
  // The bit reader fetches a byte as soon as the one before is used up; when
  // the decoder stops there, that byte is read but none of its bits are used.
  const bool fetchedAhead = s.bitState == BitReaderState::kHoldingByte && s.bitOffset == 0;
  if (left > 0) SkipArchiveBytes(static_cast<std::uint32_t>(left));
  ByteSource.memberBytesLeft = 0;
  return static_cast<std::uint32_t>(left) + (fetchedAhead ? 1 : 0);
}

void CloseWalk() {
  CloseArchive();
  GiveBackArchiveBuffer();
  GiveBackOutputBuffer();
}

void FatalArchiveError(std::string_view message) {
  platform::SetVideoMode(platform::VideoMode::Text80x25);
  platform::ConsoleWriteLine();
  platform::ConsoleWriteLine(message);
  platform::ConsoleWriteLine("Returning to DOS");
  platform::ConsoleWriteLine();
  platform::EndProgram(0);
}

}  // namespace archive
