#include "issue_archive/issue_archive.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <map>
#include <optional>
#include <string_view>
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

// The one member of a file the PC's file layer holds, to walk and extract.
struct SingleMember {
  char name;
  std::vector<std::uint8_t>* out;
  std::uint64_t capacity;  // bytes at most
};

[[gnu::noinline]] void ExtractSingleMember(const SingleMember& member) {
  archive::OpenWalk(std::string(1, member.name));
  if (archive::ReadLocalHeader()) {
    archive::SetDestination(
        archive::OutputStream{.take =
                                  [](void* context, std::span<const std::uint8_t> bytes) {
                                    auto* taken = static_cast<std::vector<std::uint8_t>*>(context);
                                    taken->insert(taken->end(), bytes.begin(), bytes.end());
                                  },
                              .context = member.out,
                              .capacity = member.capacity});
    archive::ExtractMember();
  }
  archive::CloseWalk();
}

}  // namespace

// Extracts `member`; false when the reader's decoders ended the program on
// its damage. The page's program lets only the functions it names catch a
// halt (apps/quintaro-web/CMakeLists.txt and the web preset), by the names the
// compiler sees: hence C linkage, one call inside the try, and never inlined
// into a caller that cannot catch.
extern "C" [[gnu::noinline]] bool quintaro_extract_on_pc(const SingleMember* member) {
  try {
    ExtractSingleMember(*member);
  } catch (const platform::ProgramHalt&) {
    return false;
  }
  return true;
}

namespace {

using Bytes = std::vector<std::uint8_t>;
using Archive = std::span<const std::uint8_t>;

using zip_methods::kDeflated;
using zip_methods::kEncryptedFlag;
using zip_methods::kImploded;
using zip_methods::kLocalHeaderSignature;
using zip_methods::kLocalHeaderSize;
using zip_methods::kSizesAfterDataFlag;
using zip_methods::LittleEndian;
constexpr std::uint16_t kStored = 0;
constexpr std::uint16_t kReducedLast = 5;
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
  std::map<std::string, unsigned> found;  // by folder: bit i for kIssueFiles[i] in it
  std::vector<std::string> archives;      // other ZIP archives, for the message
  for (const auto& [path, member] : files) {
    const std::string base = platform::UpperAscii(path.substr(FolderOf(path).size()));
    const auto* known = std::find(std::begin(kIssueFiles), std::end(kIssueFiles), base);
    if (known != std::end(kIssueFiles)) {
      found[FolderOf(path)] |= 1u << (known - std::begin(kIssueFiles));
    } else if (base.ends_with(".ZIP")) {
      archives.push_back(Quoted(path));
    }
  }
  std::vector<std::string> complete;
  std::string best;  // the folder with most of them
  int bestCount = 0;
  unsigned inBest = 0;
  for (const auto& [folder, names] : found) {
    const int count = std::popcount(names);
    if (count == static_cast<int>(std::size(kIssueFiles))) complete.push_back(folder);
    if (count > bestCount) {
      best = folder;
      bestCount = count;
      inBest = names;
    }
  }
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
  for (std::size_t i = 0; i < std::size(kIssueFiles); ++i) {
    if ((inBest >> i & 1) == 0) missing.emplace_back(kIssueFiles[i]);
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
  const SingleMember walk{
      .name = kName, .out = &out, .capacity = std::uint64_t{member.uncompressedSize} + 1};
  const bool extracted = quintaro_extract_on_pc(&walk);
  platform::ReadIssueFromFolder();
  return extracted ? std::string() : "its packed data is damaged";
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
  const auto read = [&](std::span<std::uint8_t> area) {
    const std::size_t count = std::min(area.size(), data.size() - taken);
    std::copy_n(data.begin() + static_cast<std::ptrdiff_t>(taken), count, area.begin());
    taken += count;
    return count;
  };
  const auto write = [&out](std::span<const std::uint8_t> bytes) {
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

namespace {

// UnpackIssue, or with `unpack` false everything but the unpacking.
UnpackedIssue ReadIssue(Archive archive, bool unpack);
UnpackedIssue ReadIssueFile(const std::string& path, bool unpack);

// What ReadIssueFile found, as the lines a host shows, each naming the archive.
ArchiveOpening Opening(const std::string& path, const UnpackedIssue& issue) {
  ArchiveOpening opening{.opened = issue.problem.empty()};
  const std::string shown = Quoted(path) + ": ";
  for (const std::string& note : issue.notes) opening.messages.push_back(shown + note);
  if (!opening.opened) opening.messages.push_back(shown + issue.problem);
  return opening;
}

}  // namespace

ArchiveOpening SurveyIssueArchive(const std::string& path) {
  return Opening(path, ReadIssueFile(path, false));
}

ArchiveOpening ReadIssueFromArchive(const std::string& path) {
  UnpackedIssue issue = UnpackIssueFile(path);
  ArchiveOpening opening = Opening(path, issue);
  if (opening.opened) platform::ReadIssueFromMemory(std::move(issue.files));
  return opening;
}

ArchiveOpening OpenIssue(const std::string& issue) {
  if (IsArchiveFile(issue)) return ReadIssueFromArchive(issue);
  if (chdir(issue.c_str()) != 0)
    return {.messages = {"cannot enter " + Quoted(issue) + ": " + std::strerror(errno)}};
  platform::ReadIssueFromFolder();
  return {.opened = true};
}

bool IsArchiveFile(const std::string& path) {
  struct stat status {};
  return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

UnpackedIssue UnpackIssueFile(const std::string& path) { return ReadIssueFile(path, true); }

UnpackedIssue UnpackIssue(Archive archive) { return ReadIssue(archive, true); }

namespace {

UnpackedIssue ReadIssueFile(const std::string& path, bool unpack) {
  UnpackedIssue issue;
  const auto cannotRead = [&issue](const char* why) {
    issue.problem = std::string("it cannot be read (") + why + ")";
    return issue;
  };
  // Opened without waiting, so that a FIFO given for the archive cannot hold
  // the reader, and checked to be a regular file before a byte is read.
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return cannotRead(std::strerror(errno));
  struct stat status {};
  if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    close(fd);
    return cannotRead("not a regular file");
  }
  const auto size = static_cast<std::uint64_t>(status.st_size);
  if (size > kMaxArchiveBytes) {
    close(fd);
    issue.problem = "it is " + Megabytes(size) + "; an issue's archive may have at most " +
                    Megabytes(kMaxArchiveBytes);
    return issue;
  }
  Bytes bytes(static_cast<std::size_t>(size));
  std::size_t got = 0;
  const char* failure = nullptr;
  while (got < bytes.size() && failure == nullptr) {
    const ssize_t count = read(fd, bytes.data() + got, bytes.size() - got);
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) failure = std::strerror(errno);
    if (count == 0) failure = "it became shorter while it was read";
    if (count > 0) got += static_cast<std::size_t>(count);
  }
  close(fd);
  if (failure != nullptr) return cannotRead(failure);
  return ReadIssue(bytes, unpack);
}

UnpackedIssue ReadIssue(Archive archive, bool unpack) {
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
    if (!unpack) break;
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

}  // namespace
}  // namespace issue_archive
