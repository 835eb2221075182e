#include "apps/artzip/commands.h"

#include <sys/stat.h>

#include <array>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <variant>

#include "apps/artzip/archive_kind.h"
#include "apps/artzip/central_directory.h"
#include "apps/artzip/member_output.h"
#include "apps/artzip/member_paths.h"
#include "archive/byte_source.h"
#include "archive/name_match.h"
#include "archive/zip_walker.h"
#include "platform/console.h"
#include "printable/printable_text.h"
#include "zip_methods/explode.h"
#include "zip_methods/inflate.h"
#include "zip_methods/zip_format.h"

namespace artzip {

namespace {

using zip_methods::kDeflated;
using zip_methods::kEncryptedFlag;
using zip_methods::kImploded;
using zip_methods::kLocalHeaderSize;
using zip_methods::kSizesAfterDataFlag;

struct ArtzipState {
  std::size_t consoleForwarded = 0;
  int damagedMembers = 0;
  bool quiet = false;
  bool emptyArchive = false;  // only an end record: the walk finds no member
  // Read once an archive has a member with flag bit 3.
  std::optional<CentralEntries> central;
  // Where the walk's next local header starts, by the sizes; and whether a
  // data descriptor lies before it.
  std::uint64_t nextHeaderOffset = 0;
  bool descriptorAhead = false;
  std::uint64_t archiveSize = 0;
  int archiveFd = -1;  // the walk's own file, read by position beside it
};

ArtzipState Artzip;

const archive::MemberHeader& Header() { return archive::Walker.memberHeader; }
std::string_view Name() { return archive::Walker.memberName; }

std::string MethodName(std::uint16_t method) {
  switch (method) {
    case 0: return "Stored";
    case 1: return "Shrunk";
    case 2:
    case 3:
    case 4:
    case 5: return "Reduced:" + std::to_string(method - 1);
    case 6: return "Imploded";
    case 8: return "Deflated";
    default: return "Method " + std::to_string(method);
  }
}

// What the decoder will write for the member: a stored copy takes the
// compressed size, the others should reach the uncompressed one.
std::uint64_t StatedOutput(const archive::MemberHeader& header) {
  return header.method == archive::kStored ? header.compressedSize : header.uncompressedSize;
}

// Why the member is not decoded, or nothing when it can be. A member whose
// data runs past the end of the file is not decoded either: the walker would
// complete it with FFh bytes up to its stated size, gigabytes for a few bytes
// of a hostile archive, only for the CRC-32 to refuse them.
std::string Obstacle() {
  if (Header().flags & kEncryptedFlag) return "encrypted";
  if (Artzip.nextHeaderOffset > Artzip.archiveSize) {
    const std::uint64_t dataStart = Artzip.nextHeaderOffset - Header().compressedSize;
    const std::uint64_t present =
        Artzip.archiveSize > dataStart ? Artzip.archiveSize - dataStart : 0;
    return "the archive ends inside its data (" + std::to_string(present) + " of " +
           std::to_string(Header().compressedSize) + " bytes)";
  }
  if (Header().method > kImploded && Header().method != kDeflated)
    return MethodName(Header().method) + " is not supported";
  return {};
}

void ReportDamage(const std::string& what) {
  ForwardConsole();
  std::fprintf(stderr, "artzip: %s: %s\n", printable::PrintableText(Name()).c_str(), what.c_str());
  ++Artzip.damagedMembers;
}

// Skips the data descriptor behind a member with flag bit 3: its CRC-32 and
// two sizes, with or without a signature before them.
void SkipDataDescriptor() {
  std::array<std::uint8_t, 4> first{};
  archive::ReadArchiveBytes(first);
  const bool hasSignature = zip_methods::LittleEndian(first.data(), first.size()) ==
                            zip_methods::kDataDescriptorSignature;
  const std::uint32_t rest = hasSignature ? 12 : 8;
  archive::SkipArchiveBytes(rest);
  Artzip.nextHeaderOffset += first.size() + rest;
}

// The next member's header, with the CRC-32 and sizes of the central
// directory when it has flag bit 3; false at the end of the walk, or when such
// a member's entry is missing, as nothing then says where the next one starts.
bool NextMember() {
  if (Artzip.emptyArchive) return false;
  if (Artzip.descriptorAhead) SkipDataDescriptor();
  Artzip.descriptorAhead = false;
  const std::uint64_t headerOffset = Artzip.nextHeaderOffset;
  if (!archive::ReadLocalHeader()) return false;
  archive::MemberHeader& header = archive::Walker.memberHeader;
  if (header.flags & kSizesAfterDataFlag) {
    if (!Artzip.central) Artzip.central = ReadCentralEntries(Artzip.archiveFd);
    const auto entry = Artzip.central->find(static_cast<std::uint32_t>(headerOffset));
    if (headerOffset > UINT32_MAX || entry == Artzip.central->end()) {
      ReportDamage(
          "its sizes follow the data, and the central directory does not give them; "
          "stopped");
      return false;
    }
    header.crc32 = entry->second.crc32;
    header.compressedSize = entry->second.compressedSize;
    header.uncompressedSize = entry->second.uncompressedSize;
    Artzip.descriptorAhead = true;
  }
  Artzip.nextHeaderOffset = headerOffset + kLocalHeaderSize + header.nameLength +
                            header.extraLength + header.compressedSize;
  return true;
}

std::size_t ReadCompressed(std::span<std::uint8_t> area) {
  std::size_t count = 0;
  while (count < area.size()) {
    const std::uint16_t byte = archive::ReadMemberByte();
    if (byte == archive::kEndOfData) break;
    area[count++] = static_cast<std::uint8_t>(byte);
  }
  return count;
}

struct Decoded {
  std::uint64_t unusedBytes = 0;
  std::string damage;
};

// Decodes the current member into `output` and leaves the archive at the
// member's stated end.
Decoded Decode(MemberOutput& output) {
  const archive::MemberHeader& header = Header();
  if (header.method <= archive::kReducedLast) {
    archive::SetDestination(output.SinkStream());
    archive::ExtractMember();
    return {.unusedBytes = archive::SkipUnusedMemberBytes()};
  }
  const auto write = [&output](std::span<const std::uint8_t> bytes) { output.Take(bytes); };
  const auto read = &ReadCompressed;
  archive::StartMemberInput(header.compressedSize);
  const zip_methods::DecodeResult result =
      header.method == kImploded
          ? zip_methods::Explode(zip_methods::ImplodeSettingsFromFlags(header.flags),
                                 header.uncompressedSize, read, write)
          : zip_methods::Inflate(std::uint64_t{header.uncompressedSize} + 1, read, write);
  return {.unusedBytes = result.unusedBytes + archive::SkipUnusedMemberBytes(),
          .damage = result.damage};
}

struct Unpacked {
  std::string damage;      // empty when the member is good
  bool bytesGood = false;  // its size and CRC-32 check out, whatever else is wrong
};

// Unpacks the current member, whose obstacle must have been checked, into
// `file` (null: only checked). One byte more than the stated size shows output
// that runs past it.
Unpacked Unpack(std::FILE* file, std::string_view fileName) {
  MemberOutput output(file, StatedOutput(Header()) + 1);
  const Decoded decoded = Decode(output);
  ForwardConsole();
  char text[96];
  if (!decoded.damage.empty()) return {.damage = decoded.damage};
  if (output.WriteFailed()) return {.damage = "cannot write " + std::string(fileName)};
  if (output.Size() > Header().uncompressedSize) {
    std::snprintf(text, sizeof text, "unpacks to more than the stated %" PRIu32 " bytes",
                  Header().uncompressedSize);
  } else if (output.Size() < Header().uncompressedSize) {
    std::snprintf(text, sizeof text, "unpacks to %" PRIu64 " bytes, stated %" PRIu32, output.Size(),
                  Header().uncompressedSize);
  } else if (output.Crc() != Header().crc32) {
    std::snprintf(text, sizeof text, "CRC-32 %08" PRIx32 ", stated %08" PRIx32, output.Crc(),
                  Header().crc32);
  } else if (decoded.unusedBytes > 0) {
    std::snprintf(text, sizeof text, "%" PRIu64 " compressed bytes not used", decoded.unusedBytes);
    return {.damage = text, .bytesGood = true};
  } else {
    return {.bytesGood = true};
  }
  return {.damage = text};
}

// Skips the current member with the reason when it cannot be unpacked; true
// when it was skipped.
bool SkippedForObstacle(std::string_view afterReason) {
  const std::string obstacle = Obstacle();
  if (obstacle.empty()) return false;
  archive::SkipMember();
  ReportDamage(obstacle + std::string(afterReason));
  return true;
}

bool Wanted(const Options& options) {
  return options.pattern.empty() || archive::MatchName(options.pattern, Name());
}

// "1994-03-01 12:00" from the DOS date and time fields.
std::string DosDateTime(std::uint16_t date, std::uint16_t time) {
  char text[32];
  std::snprintf(text, sizeof text, "%04u-%02u-%02u %02u:%02u", 1980u + (date >> 9),
                (date >> 5) & 0x0Fu, date & 0x1Fu, time >> 11, (time >> 5) & 0x3Fu);
  return text;
}

void List() {
  std::printf("  Length  Method        Packed  Ratio  Date       Time   CRC-32    Name\n");
  std::printf("--------  ----------  --------  -----  ---------- -----  --------  ----\n");
  std::uint64_t totalLength = 0;
  std::uint64_t totalPacked = 0;
  int members = 0;
  while (NextMember()) {
    const archive::MemberHeader& h = Header();
    const double ratio = h.uncompressedSize == 0
                             ? 0.0
                             : 100.0 * (1.0 - double(h.compressedSize) / h.uncompressedSize);
    std::printf("%8" PRIu32 "  %-10s  %8" PRIu32 "  %4.0f%%  %s  %08" PRIx32 "  %s\n",
                h.uncompressedSize, MethodName(h.method).c_str(), h.compressedSize, ratio,
                DosDateTime(h.date, h.time).c_str(), h.crc32,
                printable::PrintableText(Name()).c_str());
    totalLength += h.uncompressedSize;
    totalPacked += h.compressedSize;
    ++members;
    archive::SkipMember();
  }
  std::printf("--------              --------                                     ----\n");
  std::printf("%8" PRIu64 "              %8" PRIu64
              "                                     %d member%s\n",
              totalLength, totalPacked, members, members == 1 ? "" : "s");
}

void Test(const Options& options) {
  int members = 0;
  while (NextMember()) {
    ++members;
    if (SkippedForObstacle("")) continue;
    if (const std::string damage = Unpack(nullptr, {}).damage; !damage.empty()) {
      ReportDamage(damage);
    } else if (!Artzip.quiet) {
      std::printf("OK  %s\n", printable::PrintableText(Name()).c_str());
    }
  }
  std::printf("%s: %d member%s, %d damaged or not unpacked\n", options.displayName.c_str(), members,
              members == 1 ? "" : "s", Artzip.damagedMembers);
}

// Unpacks the current member into its file below the target folder, through
// a temporary file that takes the member's name only when it checks out.
void ExtractFile(const Options& options, const std::filesystem::path& path) {
  const std::string shown = printable::PrintableText(path.string());
  const auto skip = [](const std::string& why) {
    archive::SkipMember();
    ReportDamage(why + ", skipped");
  };
  auto folder = OpenFolderBelow(options.directory, path.parent_path());
  if (auto* why = std::get_if<std::string>(&folder)) return skip(*why);
  auto target = MemberTarget::Open(std::move(std::get<FolderHandle>(folder)),
                                   path.filename().string(), options.rules);
  if (auto* why = std::get_if<std::string>(&target)) return skip(*why);
  MemberTarget& member = std::get<MemberTarget>(target);
  if (!Artzip.quiet) std::printf("%s\n", shown.c_str());
  Unpacked unpacked = Unpack(member.Stream(), shown);
  // Bytes whose size and CRC-32 check out take the member's name, even when
  // compressed bytes were left over; anything else replaces nothing.
  const auto failed = unpacked.bytesGood ? member.Keep() : member.Drop();
  if (failed) {
    const std::string what =
        unpacked.bytesGood ? "cannot write " + shown + ": " : "its damaged bytes cannot be kept: ";
    unpacked.damage += (unpacked.damage.empty() ? "" : "; ") + what + *failed;
  }
  if (!unpacked.damage.empty()) ReportDamage(unpacked.damage);
}

void Extract(const Options& options) {
  std::error_code error;
  std::filesystem::create_directories(options.directory, error);
  while (NextMember()) {
    if (!Wanted(options)) {
      archive::SkipMember();
      continue;
    }
    const auto place = MemberPath(Name());
    if (const auto* why = std::get_if<std::string>(&place)) {
      archive::SkipMember();
      ReportDamage(*why + ", skipped");
      continue;
    }
    const std::filesystem::path& path = std::get<std::filesystem::path>(place);
    if (IsDirectoryName(Name())) {
      archive::SkipMember();
      const auto folder = OpenFolderBelow(options.directory, path);
      if (const auto* why = std::get_if<std::string>(&folder)) ReportDamage(*why + ", skipped");
      continue;
    }
    if (SkippedForObstacle(", skipped")) continue;
    ExtractFile(options, path);
  }
}

void Print(const Options& options) {
  while (NextMember()) {
    if (!Wanted(options) || IsDirectoryName(Name())) {
      archive::SkipMember();
      continue;
    }
    if (SkippedForObstacle(", skipped")) continue;
    if (const std::string damage = Unpack(stdout, "standard output").damage; !damage.empty())
      ReportDamage(damage);
  }
  std::fflush(stdout);
}

}  // namespace

int Run(const Options& options, std::FILE* archive) {
  Artzip.quiet = options.quiet;
  const ArchiveKind kind = KindOfArchive(fileno(archive));
  if (kind == ArchiveKind::NotZip) {
    std::fclose(archive);
    std::fprintf(stderr, "artzip: %s: not a ZIP archive\n", options.displayName.c_str());
    return kExitArchiveUnusable;
  }
  Artzip.emptyArchive = kind == ArchiveKind::Empty;
  Artzip.central.reset();
  Artzip.nextHeaderOffset = 0;
  Artzip.descriptorAhead = false;
  Artzip.archiveFd = fileno(archive);
  struct stat status {};
  Artzip.archiveSize = fstat(Artzip.archiveFd, &status) == 0 ? status.st_size : 0;
  archive::OpenWalkOnHost(archive, options.displayName);
  switch (options.command) {
    case Command::List: List(); break;
    case Command::Test: Test(options); break;
    case Command::Extract: Extract(options); break;
    case Command::Print: Print(options); break;
  }
  archive::CloseWalk();
  ForwardConsole();
  return Artzip.damagedMembers == 0 ? kExitOk : kExitDamagedMembers;
}

void ForwardConsole(bool evenWhenQuiet) {
  const std::string_view transcript = platform::ConsoleTranscript();
  if (transcript.size() <= Artzip.consoleForwarded) return;
  const std::string_view fresh = transcript.substr(Artzip.consoleForwarded);
  if (!Artzip.quiet || evenWhenQuiet) std::fwrite(fresh.data(), 1, fresh.size(), stderr);
  Artzip.consoleForwarded = transcript.size();
}

}  // namespace artzip
