#include "issue_archive/issue_archive.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <string_view>
#include <system_error>
#include <variant>

#include "archive/output_sink.h"
#include "archive/zip_walker.h"
#include "platform/ascii_case.h"
#include "platform/pc.h"
#include "platform/program.h"
#include "printable/printable_text.h"
#include "zip_methods/central_directory.h"
#include "zip_methods/crc32.h"
#include "zip_methods/explode.h"
#include "zip_methods/inflate.h"
#include "zip_methods/zip_format.h"

namespace issue_archive {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;
using Archive = std::span<const std::uint8_t>;

using zip_methods::kLocalHeaderSignature;
using zip_methods::LittleEndian;
constexpr std::size_t kLocalHeaderSize = 30;
constexpr std::uint16_t kEncryptedFlag = 0x0001;
constexpr std::uint16_t kSizesAfterDataFlag = 0x0008;
constexpr std::uint16_t kStored = 0;
constexpr std::uint16_t kReducedLast = 5;
constexpr std::uint16_t kImploded = 6;
constexpr std::uint16_t kDeflated = 8;
constexpr std::uint32_t kMegabyte = 1u << 20;

bool Fits(Archive bytes, std::uint64_t at, std::uint64_t size) {
  return at <= bytes.size() && size <= bytes.size() - at;
}

std::string Quoted(std::string_view name) { return printable::PrintableText(name); }

std::string Megabytes(std::uint64_t bytes) {
  return std::to_string((bytes + kMegabyte - 1) / kMegabyte) + " MB";
}

using Member = zip_methods::CentralEntry;

struct Directory {
  std::vector<Member> members;
  std::string problem;
};

Directory ReadDirectory(Archive archive) {
  Directory directory;
  const std::optional<zip_methods::EndRecord> end = zip_methods::FindEndRecord(
      archive.last(std::min(archive.size(), zip_methods::kEndRecordReach)));
  if (!end) {
    directory.problem = "it is no ZIP archive (it has no central directory)";
    return directory;
  }
  if (end->entries > kMaxMembers) {
    directory.problem = "it holds " + std::to_string(end->entries) +
                        " members; an issue's archive may hold at most " +
                        std::to_string(kMaxMembers);
    return directory;
  }
  zip_methods::CentralDirectory read =
      end->directoryOffset <= archive.size()
          ? zip_methods::ReadCentralDirectory(archive.subspan(end->directoryOffset), end->entries)
          : zip_methods::CentralDirectory{.cut = true};
  if (read.cut) {
    directory.problem = "it is damaged (its central directory ends early)";
    return directory;
  }
  directory.members = std::move(read.entries);
  return directory;
}

// The member's path with "/" between its parts ("\" counts as "/"), when it
// is a plain name below the archive's root: not absolute, no drive, no "."
// or ".." part, no control character.
std::optional<std::string> PlainPath(std::string name) {
  std::replace(name.begin(), name.end(), '\\', '/');
  if (!name.empty() && name.back() == '/') name.pop_back();
  if (name.empty() || name.front() == '/' || name.find(':') != std::string::npos)
    return std::nullopt;
  std::size_t begin = 0;
  while (begin <= name.size()) {
    const std::size_t end = std::min(name.find('/', begin), name.size());
    const std::string_view part = std::string_view(name).substr(begin, end - begin);
    if (part.empty() || part == "." || part == "..") return std::nullopt;
    begin = end + 1;
  }
  const bool control = std::any_of(name.begin(), name.end(), [](char c) {
    return static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
  });
  if (control) return std::nullopt;
  return name;
}

bool IsFolderName(std::string_view name) {
  return !name.empty() && (name.back() == '/' || name.back() == '\\');
}

std::string FolderOf(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash + 1));
}

std::string Joined(const std::vector<std::string>& words) {
  std::string text;
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (i > 0) text += i + 1 == words.size() ? " and " : ", ";
    text += words[i];
  }
  return text;
}

struct FolderSearch {
  std::string folder;   // "" for the archive's root
  std::string problem;  // why there is none
};

// The folder that holds the issue's files, or why there is none.
FolderSearch IssueFolder(const std::map<std::string, Member>& files) {
  std::map<std::string, std::set<std::string>> found;  // by folder: the issue's files in it
  std::vector<std::string> archives;                   // other ZIP archives, for the message
  for (const auto& [path, member] : files) {
    const std::string base = platform::UpperAscii(path.substr(FolderOf(path).size()));
    if (std::find(std::begin(kIssueFiles), std::end(kIssueFiles), base) != std::end(kIssueFiles)) {
      found[FolderOf(path)].insert(base);
    } else if (base.ends_with(".ZIP")) {
      archives.push_back(Quoted(path));
    }
  }
  std::vector<std::string> complete;
  std::string best;  // the folder with most of them
  std::size_t bestCount = 0;
  for (const auto& [folder, names] : found) {
    if (names.size() == std::size(kIssueFiles)) complete.push_back(folder);
    if (names.size() > bestCount) {
      best = folder;
      bestCount = names.size();
    }
  }
  const std::set<std::string> none;
  const std::set<std::string>& inBest = bestCount == 0 ? none : found.at(best);
  if (complete.size() == 1) return {.folder = complete.front()};
  FolderSearch problem;
  if (complete.size() > 1) {
    std::vector<std::string> shown;
    for (const std::string& folder : complete)
      shown.push_back(folder.empty() ? "its root" : Quoted(folder));
    problem.problem = "it holds more than one issue (in " + Joined(shown) + ")";
    return problem;
  }
  std::vector<std::string> missing;
  for (const char* name : kIssueFiles) {
    if (!inBest.contains(name)) missing.emplace_back(name);
  }
  std::string& text = problem.problem;
  text =
      "it holds no issue: " + Joined(missing) + (missing.size() == 1 ? " is" : " are") + " missing";
  if (bestCount > 0) text += " beside the others" + (best.empty() ? "" : " in " + Quoted(best));
  if (!archives.empty()) text += "; it holds " + Joined(archives) + ", itself an archive";
  return problem;
}

// Decodes a shrunk or reduced member with the reader's own decoders, on the
// emulated PC: the member alone, behind a local header of its own, is the one
// file of an issue held in memory while the walker reads it.
std::string DecodeOnPc(const Member& member, Archive data, Bytes& out) {
  Bytes single(kLocalHeaderSize, 0);
  const auto put = [&single](std::size_t at, std::uint32_t value, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i)
      single[at + i] = static_cast<std::uint8_t>(value >> 8 * i);
  };
  constexpr char kName = 'M';
  put(0, kLocalHeaderSignature, 4);
  put(4, 10, 2);  // version needed: 1.0
  put(6, member.flags & ~kSizesAfterDataFlag, 2);
  put(8, member.method, 2);
  put(14, member.crc32, 4);
  put(18, member.compressedSize, 4);
  put(22, member.uncompressedSize, 4);
  put(26, 1, 2);  // the name's length
  single.push_back(kName);
  single.insert(single.end(), data.begin(), data.end());

  platform::PowerOn({.mousePresent = false});
  platform::ReadIssueFromMemory({{std::string(1, kName), std::move(single)}});
  std::string damage;
  try {
    archive::OpenWalk(std::string(1, kName));
    if (archive::ReadLocalHeader()) {
      archive::SetDestination(archive::OutputStream{
          .take =
              [](void* context, std::span<const std::uint8_t> bytes) {
                static_cast<Bytes*>(context)->insert(static_cast<Bytes*>(context)->end(),
                                                     bytes.begin(), bytes.end());
              },
          .context = &out,
          .capacity = std::uint64_t{member.uncompressedSize} + 1});
      archive::ExtractMember();
    }
    archive::CloseWalk();
  } catch (const platform::ProgramHalt&) {
    damage = "its packed data is damaged";
  }
  platform::ReadIssueFromFolder();
  return damage;
}

// The member's bytes, checked against its stated size and CRC-32; or why
// there are none.
std::variant<Bytes, std::string> Unpack(Archive archive, const Member& member) {
  using Result = std::variant<Bytes, std::string>;
  if (member.flags & kEncryptedFlag) return Result(std::in_place_index<1>, "is encrypted");
  const std::uint64_t header = member.localOffset;
  if (!Fits(archive, header, kLocalHeaderSize) ||
      LittleEndian(archive.data() + header, 4) != kLocalHeaderSignature)
    return Result(std::in_place_index<1>, "has no local header where the directory says");
  const std::uint64_t start = header + kLocalHeaderSize +
                              LittleEndian(archive.data() + header + 26, 2) +
                              LittleEndian(archive.data() + header + 28, 2);
  if (!Fits(archive, start, member.compressedSize))
    return Result(std::in_place_index<1>, "runs past the end of the archive");
  const Archive data = archive.subspan(start, member.compressedSize);

  Bytes out;
  std::string damage;
  std::size_t taken = 0;
  const zip_methods::ReadCompressed read = [&](std::span<std::uint8_t> area) {
    const std::size_t count = std::min(area.size(), data.size() - taken);
    std::copy_n(data.begin() + static_cast<std::ptrdiff_t>(taken), count, area.begin());
    taken += count;
    return count;
  };
  const zip_methods::WriteDecoded write = [&out](std::span<const std::uint8_t> bytes) {
    out.insert(out.end(), bytes.begin(), bytes.end());
  };
  if (member.method == kStored) {
    out.assign(data.begin(), data.end());
  } else if (member.method <= kReducedLast) {
    damage = DecodeOnPc(member, data, out);
  } else if (member.method == kImploded) {
    damage = zip_methods::Explode(zip_methods::ImplodeSettingsFromFlags(member.flags),
                                  member.uncompressedSize, read, write)
                 .damage;
  } else if (member.method == kDeflated) {
    damage = zip_methods::Inflate(std::uint64_t{member.uncompressedSize} + 1, read, write).damage;
  } else {
    return Result(std::in_place_index<1>, "is packed by method " + std::to_string(member.method) +
                                              ", which the reader does not know");
  }
  if (!damage.empty()) return Result(std::in_place_index<1>, damage);
  if (out.size() != member.uncompressedSize)
    return Result(std::in_place_index<1>, "unpacks to " + std::to_string(out.size()) +
                                              " bytes where it states " +
                                              std::to_string(member.uncompressedSize));
  if (zip_methods::Crc32(out) != member.crc32)
    return Result(std::in_place_index<1>, "is damaged (its CRC-32 does not match)");
  return out;
}

}  // namespace

ArchiveOpening ReadIssueFromArchive(const fs::path& path) {
  UnpackedIssue issue = UnpackIssueFile(path);
  ArchiveOpening opening{.opened = issue.problem.empty()};
  const std::string shown = Quoted(path.string()) + ": ";
  for (const std::string& note : issue.notes) opening.messages.push_back(shown + note);
  if (!opening.opened) opening.messages.push_back(shown + issue.problem);
  if (opening.opened) platform::ReadIssueFromMemory(std::move(issue.files));
  return opening;
}

ArchiveOpening OpenIssue(const fs::path& issue) {
  if (IsArchiveFile(issue)) return ReadIssueFromArchive(issue);
  std::error_code error;
  fs::current_path(issue, error);
  if (error)
    return {.messages = {"cannot enter " + Quoted(issue.string()) + ": " + error.message()}};
  platform::ReadIssueFromFolder();
  return {.opened = true};
}

bool IsArchiveFile(const fs::path& path) {
  std::error_code error;
  return fs::is_regular_file(path, error);
}

UnpackedIssue UnpackIssueFile(const fs::path& path) {
  UnpackedIssue issue;
  std::error_code error;
  const std::uintmax_t size = fs::file_size(path, error);
  if (error || !fs::is_regular_file(path, error)) {
    issue.problem = "it cannot be read (" + (error ? error.message() : "not a regular file") + ")";
    return issue;
  }
  if (size > kMaxArchiveBytes) {
    issue.problem = "it is " + Megabytes(size) + "; an issue's archive may have at most " +
                    Megabytes(kMaxArchiveBytes);
    return issue;
  }
  Bytes bytes(static_cast<std::size_t>(size));
  std::ifstream in(path, std::ios::binary);
  if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
    issue.problem = std::string("it cannot be read (") + std::strerror(errno) + ")";
    return issue;
  }
  return UnpackIssue(bytes);
}

UnpackedIssue UnpackIssue(Archive archive) {
  UnpackedIssue issue;
  if (archive.size() > kMaxArchiveBytes) {
    issue.problem = "it is " + Megabytes(archive.size()) +
                    "; an issue's archive may have at most " + Megabytes(kMaxArchiveBytes);
    return issue;
  }
  Directory directory = ReadDirectory(archive);
  if (!directory.problem.empty()) {
    issue.problem = std::move(directory.problem);
    return issue;
  }
  // The files by their plain path; names that lead anywhere are left out.
  std::map<std::string, Member> files;
  std::map<std::string, std::string> upperPaths;  // upper-case path: the path as stored
  for (Member& member : directory.members) {
    const bool folder = IsFolderName(member.name);
    const std::optional<std::string> path = PlainPath(member.name);
    if (!path) {
      issue.notes.push_back("the member " + Quoted(member.name) +
                            " has a name that leads outside the archive; left out");
      continue;
    }
    if (folder) continue;
    const auto [known, added] = upperPaths.try_emplace(platform::UpperAscii(*path), *path);
    if (!added) {
      issue.problem = "it holds two files named " + Quoted(platform::UpperAscii(*path)) + " (" +
                      Quoted(known->second) + " and " + Quoted(*path) +
                      "), and which is the issue's cannot be told";
      return issue;
    }
    files.emplace(*path, std::move(member));
  }
  FolderSearch root = IssueFolder(files);
  if (!root.problem.empty()) {
    issue.problem = std::move(root.problem);
    return issue;
  }
  issue.folder = std::move(root.folder);
  const std::string rootUpper = platform::UpperAscii(issue.folder);

  std::uint64_t total = 0;
  for (const auto& [path, member] : files) {
    if (!platform::UpperAscii(path).starts_with(rootUpper)) continue;
    if (member.uncompressedSize > kMaxFileBytes) {
      issue.problem = "its file " + Quoted(path) + " states " + Megabytes(member.uncompressedSize) +
                      ", more than the " + Megabytes(kMaxFileBytes) +
                      " a file of an issue may have";
      return issue;
    }
    total += member.uncompressedSize;
    if (total > kMaxIssueBytes) {
      issue.problem =
          "it unpacks to more than the " + Megabytes(kMaxIssueBytes) + " an issue may have";
      return issue;
    }
  }
  for (const auto& [path, member] : files) {
    if (!platform::UpperAscii(path).starts_with(rootUpper)) continue;
    auto unpacked = Unpack(archive, member);
    if (auto* why = std::get_if<std::string>(&unpacked)) {
      issue.problem = "its file " + Quoted(path) + " " + *why;
      issue.files.clear();
      return issue;
    }
    issue.files.push_back({path.substr(issue.folder.size()), std::move(std::get<Bytes>(unpacked))});
  }
  return issue;
}

}  // namespace issue_archive
