#include "apps/artzip/commands.h"

#include <cinttypes>
#include <cstdio>
#include <fstream>
#include <memory>
#include <optional>
#include <span>

#include "apps/artzip/member_paths.h"
#include "archive/name_match.h"
#include "archive/output_sink.h"
#include "archive/zip_walker.h"
#include "platform/console.h"
#include "tools/zip/crc32.h"

namespace artzip {

namespace {

// Room for one member's output. Beyond it a stated size is taken as damage
// rather than a reason to reserve more memory.
constexpr std::uint64_t kLargestMember = std::uint64_t{1} << 30;
constexpr std::uint16_t kEncryptedFlag = 0x0001;
constexpr std::uint16_t kHighestMethod = 5;

struct ArtzipState {
  std::size_t consoleForwarded = 0;
  int damagedMembers = 0;
};

ArtzipState Artzip;

const archive::MemberHeader& Header() { return archive::Walker.memberHeader; }
std::string_view Name() { return archive::Walker.memberName; }

std::string MethodName(std::uint16_t method) {
  switch (method) {
    case 0: return "Stored";
    case 1: return "Shrunk";
    case 2: case 3: case 4: case 5: return "Reduced:" + std::to_string(method - 1);
    case 6: return "Imploded";
    case 8: return "Deflated";
    default: return "Method " + std::to_string(method);
  }
}

// What the decoder will write for the member: a stored copy takes the
// compressed size, the others should reach the uncompressed one.
std::uint64_t StatedOutput(const archive::MemberHeader& header) {
  return header.method == 0 ? header.compressedSize : header.uncompressedSize;
}

// Why the member is not decoded, or nothing when it can be.
std::string Obstacle() {
  if (Header().flags & kEncryptedFlag) return "encrypted";
  if (Header().method > kHighestMethod) return MethodName(Header().method) + " is not supported";
  if (StatedOutput(Header()) > kLargestMember) return "states " + std::to_string(StatedOutput(Header())) + " bytes, more than artzip unpacks";
  return {};
}

void ReportDamage(const std::string& what) {
  ForwardConsole();
  std::fprintf(stderr, "artzip: %.*s: %s\n", static_cast<int>(Name().size()), Name().data(), what.c_str());
  ++Artzip.damagedMembers;
}

struct MemberData {
  std::unique_ptr<std::uint8_t[]> bytes;
  std::size_t size = 0;
  std::string damage;  // empty when size and CRC are as the header says
};

// Unpacks the current member; its obstacle must have been checked. One byte
// more than the stated size shows output that runs past it.
MemberData Unpack() {
  const std::size_t room = static_cast<std::size_t>(StatedOutput(Header())) + 1;
  MemberData data;
  data.bytes.reset(new std::uint8_t[room]);
  archive::SetDestination({data.bytes.get(), room});
  archive::ExtractMember();
  ForwardConsole();
  data.size = archive::OutputSink.writePosition;
  const std::uint32_t crc = tools::Crc32({data.bytes.get(), data.size});
  char text[96];
  if (data.size != Header().uncompressedSize) {
    std::snprintf(text, sizeof text, "unpacks to %zu bytes, stated %" PRIu32, data.size, Header().uncompressedSize);
    data.damage = text;
  } else if (crc != Header().crc32) {
    std::snprintf(text, sizeof text, "CRC-32 %08" PRIx32 ", stated %08" PRIx32, crc, Header().crc32);
    data.damage = text;
  }
  return data;
}

// The current member unpacked, or nothing when it cannot be: then it is skipped
// and the reason reported, followed by `afterReason`.
std::optional<MemberData> UnpackOrSkip(std::string_view afterReason) {
  if (const std::string obstacle = Obstacle(); !obstacle.empty()) {
    archive::SkipMember();
    ReportDamage(obstacle + std::string(afterReason));
    return std::nullopt;
  }
  return Unpack();
}

bool Wanted(const Options& options) {
  return options.pattern.empty() || archive::MatchName(options.pattern, Name());
}

void List() {
  std::printf("  Length  Method        Packed  Ratio  CRC-32    Name\n");
  std::printf("--------  ----------  --------  -----  --------  ----\n");
  std::uint64_t totalLength = 0;
  std::uint64_t totalPacked = 0;
  int members = 0;
  while (archive::ReadLocalHeader()) {
    const archive::MemberHeader& h = Header();
    const double ratio = h.uncompressedSize == 0 ? 0.0 : 100.0 * (1.0 - double(h.compressedSize) / h.uncompressedSize);
    std::printf("%8" PRIu32 "  %-10s  %8" PRIu32 "  %4.0f%%  %08" PRIx32 "  %.*s\n", h.uncompressedSize,
                MethodName(h.method).c_str(), h.compressedSize, ratio, h.crc32, static_cast<int>(Name().size()),
                Name().data());
    totalLength += h.uncompressedSize;
    totalPacked += h.compressedSize;
    ++members;
    archive::SkipMember();
  }
  std::printf("--------              --------                   ----\n");
  std::printf("%8" PRIu64 "              %8" PRIu64 "                   %d member%s\n", totalLength, totalPacked,
              members, members == 1 ? "" : "s");
}

void Test(const Options& options) {
  int members = 0;
  while (archive::ReadLocalHeader()) {
    ++members;
    const std::optional<MemberData> data = UnpackOrSkip("");
    if (!data) continue;
    if (!data->damage.empty()) {
      ReportDamage(data->damage);
      continue;
    }
    std::printf("OK  %.*s\n", static_cast<int>(Name().size()), Name().data());
  }
  std::printf("%s: %d member%s, %d damaged or not unpacked\n", options.displayName.c_str(), members,
              members == 1 ? "" : "s", Artzip.damagedMembers);
}

void WriteFile(const std::filesystem::path& path, const MemberData& data) {
  std::error_code error;
  std::filesystem::create_directories(path.parent_path(), error);
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(data.bytes.get()), static_cast<std::streamsize>(data.size));
  if (!file) ReportDamage("cannot write " + path.string());
}

void Extract(const Options& options) {
  while (archive::ReadLocalHeader()) {
    if (!Wanted(options)) {
      archive::SkipMember();
      continue;
    }
    const std::optional<std::filesystem::path> path = MemberPath(Name());
    if (!path) {
      archive::SkipMember();
      ReportDamage("name leads outside the target directory, skipped");
      continue;
    }
    if (IsDirectoryName(Name())) {
      archive::SkipMember();
      std::error_code error;
      std::filesystem::create_directories(options.directory / *path, error);
      continue;
    }
    const std::optional<MemberData> data = UnpackOrSkip(", skipped");
    if (!data) continue;
    std::printf("%s\n", (options.directory / *path).string().c_str());
    WriteFile(options.directory / *path, *data);
    if (!data->damage.empty()) ReportDamage(data->damage);
  }
}

void Print(const Options& options) {
  while (archive::ReadLocalHeader()) {
    if (!Wanted(options) || IsDirectoryName(Name())) {
      archive::SkipMember();
      continue;
    }
    const std::optional<MemberData> data = UnpackOrSkip(", skipped");
    if (!data) continue;
    std::fwrite(data->bytes.get(), 1, data->size, stdout);
    if (!data->damage.empty()) ReportDamage(data->damage);
  }
  std::fflush(stdout);
}

}  // namespace

int Run(const Options& options) {
  archive::OpenWalk(options.archiveName);
  switch (options.command) {
    case Command::List: List(); break;
    case Command::Test: Test(options); break;
    case Command::Extract: Extract(options); break;
    case Command::Print: Print(options); break;
  }
  archive::CloseWalk();
  ForwardConsole();
  return Artzip.damagedMembers == 0 ? 0 : 1;
}

void ForwardConsole() {
  const std::string_view transcript = platform::ConsoleTranscript();
  if (transcript.size() <= Artzip.consoleForwarded) return;
  const std::string_view fresh = transcript.substr(Artzip.consoleForwarded);
  std::fwrite(fresh.data(), 1, fresh.size(), stderr);
  Artzip.consoleForwarded = transcript.size();
}

}  // namespace artzip
