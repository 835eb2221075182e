#include "apps/quintaro-export/issue_articles.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>

#include "apps/quintaro-export/pc_session.h"
#include "archive/name_match.h"
#include "archive/output_sink.h"
#include "archive/zip_walker.h"
#include "pack/pack.h"
#include "platform/ascii_case.h"
#include "shell/layout.h"
#include "zip_methods/crc32.h"

namespace edition {

namespace {

constexpr std::string_view kArchive = "ART.ZIP";
constexpr std::string_view kPack = "GFX";

// Room for checking one member. A member that states more is damaged for the
// reader anyway: its buffer holds 16002 bytes.
constexpr std::uint32_t kLargestCheckedMember = 1u << 24;

// What keeps the current member from the reader: the walker's own lines for a
// method it skips, or damage, its size or CRC-32 against its header.
Problem CheckCurrentMember() {
  const archive::MemberHeader& header = archive::Walker.memberHeader;
  std::vector<std::uint8_t> bytes(std::min(header.uncompressedSize, kLargestCheckedMember) + 1);
  archive::SetDestination(bytes);
  const std::size_t consoleBefore = ConsoleTranscriptSize();
  archive::ExtractMember();
  if (header.method > archive::kReducedLast) return ConsoleWords(ConsoleSince(consoleBefore));
  const std::size_t size = archive::OutputSink.writePosition;
  const std::string name(archive::Walker.memberName.view());
  char text[128];
  if (size != header.uncompressedSize) {
    std::snprintf(text, sizeof text, "unpacks to %zu bytes, stated %" PRIu32, size,
                  header.uncompressedSize);
    return name + ": damaged, " + text;
  }
  const std::uint32_t crc = zip_methods::Crc32({bytes.data(), size});
  if (crc != header.crc32) {
    std::snprintf(text, sizeof text, "CRC-32 %08" PRIx32 ", stated %08" PRIx32, crc, header.crc32);
    return name + ": damaged, " + text;
  }
  return {};
}

struct MemberCheck {
  int matched = 0;
  Problem problem;  // the first member's that has one
};

// The reader's walk for one article (every member that answers to the name is
// unpacked, the others skipped), with each of its members checked.
MemberCheck CheckMembers(std::string_view fileName) {
  const auto pattern = platform::UpperAscii(platform::String255(fileName));
  MemberCheck check;
  archive::OpenWalk(kArchive);
  while (archive::ReadLocalHeader()) {
    if (!archive::MatchName(pattern.view(), archive::Walker.memberName.view())) {
      archive::SkipMember();
      continue;
    }
    ++check.matched;
    const Problem problem = CheckCurrentMember();
    if (check.problem.empty()) check.problem = problem;
  }
  archive::CloseWalk();
  return check;
}

// The resource `name` whole: `size` bytes, or a problem when the pack does not
// list it or delivers fewer bytes.
struct Resource {
  std::vector<std::uint8_t> bytes;
  Problem problem;
};

Resource LoadWholeResource(std::string_view name, std::size_t size) {
  Resource resource{std::vector<std::uint8_t>(size, 0x00), {}};
  std::optional<std::size_t> delivered;
  const PcStep step = RunOnPc([&] { delivered = pack::LoadResource(kPack, name, resource.bytes); });
  if (step.halted) {
    resource.problem = HaltWords(step);
    return resource;
  }
  const std::string shown = platform::UpperAscii(std::string(name));
  if (!delivered) {
    resource.problem = shown + " is not in the pack " + std::string(kPack);
  } else if (*delivered < size) {
    resource.problem = shown + " is damaged in the pack " + std::string(kPack) + ": " +
                       std::to_string(*delivered) + " of " + std::to_string(size) + " bytes";
  }
  return resource;
}

}  // namespace

TextArticle ReadTextArticle(const shell::ArticleEntry& entry) {
  TextArticle article;
  MemberCheck check;
  const PcStep checked = RunOnPc([&] { check = CheckMembers(entry.FileName.view()); });
  if (checked.halted) {
    article.problem = HaltWords(checked);
  } else if (check.matched == 0) {
    article.problem =
        platform::UpperAscii(std::string(entry.FileName)) + " is not in " + std::string(kArchive);
  } else {
    article.problem = check.problem;
  }
  if (!article.problem.empty()) return article;

  const PcStep laidOut = RunOnPc([&] { shell::PrepareArticle(entry.FileName.view()); });
  if (laidOut.halted) {
    article.problem = HaltWords(laidOut);
    return article;
  }
  for (int i = 1; i <= shell::ArticleText.LineCount; ++i) {
    article.lines.emplace_back(shell::ArticleText.Lines[i].view());
  }
  return article;
}

Picture ReadPicture(std::string_view name) {
  Resource resource = LoadWholeResource(name, kPictureBytes + kPaletteBytes);
  Picture picture;
  picture.problem = std::move(resource.problem);
  picture.pixels.assign(resource.bytes.begin(), resource.bytes.begin() + kPictureBytes);
  std::copy(resource.bytes.begin() + kPictureBytes, resource.bytes.end(), picture.palette.begin());
  return picture;
}

Picture ReadPicture(std::string_view name, std::string_view paletteName) {
  Resource pixels = LoadWholeResource(name, kPictureBytes);
  Resource palette = LoadWholeResource(paletteName, kPaletteBytes);
  Picture picture;
  picture.problem = !pixels.problem.empty() ? pixels.problem : palette.problem;
  picture.pixels = std::move(pixels.bytes);
  std::copy(palette.bytes.begin(), palette.bytes.end(), picture.palette.begin());
  return picture;
}

Problem CheckIssueFiles() {
  const PcStep walked = RunOnPc([] {
    archive::OpenWalk(kArchive);
    while (archive::ReadLocalHeader()) archive::SkipMember();
    archive::CloseWalk();
  });
  if (walked.halted) return std::string(kArchive) + ": " + HaltWords(walked);
  std::array<std::uint8_t, 1> probe{};
  const PcStep loaded = RunOnPc([&] { pack::LoadResource(kPack, "MAIN.VGA", probe); });
  if (loaded.halted) return std::string(kPack) + ": " + HaltWords(loaded);
  return {};
}

}  // namespace edition
