// The walk over a ZIP archive's local headers, from the file's first byte to the
// first central directory header; the central directory and the end record are
// never read. Members whose names match the pattern are unpacked into the
// caller's destination, one behind the other: stored (0), shrunk (1) and reduced
// (2 to 5); other methods are reported on the console and skipped. Checksums,
// flags, versions and times are read and left alone.
//
// A damaged header ends the program: text mode, four console lines, exit code 0.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <span>
#include <string_view>

#include "platform/bounded_string.h"

namespace archive {

// The 26 bytes behind a local header's signature, as read.
struct MemberHeader {
  std::uint16_t versionNeeded = 0;
  std::uint16_t flags = 0;
  std::uint16_t method = 0;
  std::uint16_t time = 0;
  std::uint16_t date = 0;
  std::uint32_t crc32 = 0;
  std::uint32_t compressedSize = 0;
  std::uint32_t uncompressedSize = 0;
  std::uint16_t nameLength = 0;
  std::uint16_t extraLength = 0;
};

// The methods the walker unpacks: stored, shrunk, and reduced with factors 1
// to 4; any other is reported and skipped.
enum Method : std::uint16_t { kStored = 0, kShrunk = 1, kReducedFirst = 2, kReducedLast = 5 };

inline constexpr std::size_t kPatternRoom = 20;

struct WalkerState {
  platform::String255 archiveName;
  std::array<platform::String255, kPatternRoom> patternList;
  std::uint8_t patternCount = 0;
  MemberHeader memberHeader;
  platform::String255 memberName;  // exactly as stored: no change of case, "/" kept
  platform::String255 extraField;  // read and not used
};

extern WalkerState Walker;

// Unpacks every member whose name matches `pattern` (MatchName) into
// `destination`, in archive order, each member's bytes directly behind those of
// the one before. Nothing is added but the FFh bytes that complete a stored
// member cut short by the end of the file, and nothing behind the last byte
// written is touched. Output that does not fit is dropped: the member stops
// there and the walk goes on with the next header.
void ExtractMembers(std::string_view archiveName, std::string_view pattern,
                    std::span<std::uint8_t> destination);

// The same walk a member at a time, for tools that list, test or extract members
// each on its own: OpenWalk, then ReadLocalHeader until it says there is no
// member, with SetDestination (output_sink.h) and ExtractMember, or
// SkipMember, for each; then CloseWalk.
void OpenWalk(std::string_view archiveName);
// The same on a host file the caller opened, which the walk then owns; the
// command-line tools open what they were given, not what a DOS name finds.
// `shownName` names it in the walker's messages.
void OpenWalkOnHost(std::FILE* host, std::string_view shownName);
// Reads the next header into Walker; false at the central directory or when the
// file has ended.
bool ReadLocalHeader();
void ExtractMember();
void SkipMember();
// After ExtractMember, for tools that keep to the stated sizes: how many of the
// member's compressed bytes its decoder left unused, and the file read on at the
// member's stated end, where the next header is. The reader's own walk goes on
// where the decoder stopped instead.
std::uint32_t SkipUnusedMemberBytes();
void CloseWalk();

// Text mode, an empty line, the message, "Returning to DOS", an empty line, and
// the program ends with exit code 0. Nothing is flushed, closed or given back.
[[noreturn]] void FatalArchiveError(std::string_view message);

}  // namespace archive
