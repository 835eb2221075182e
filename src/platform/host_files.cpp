// DOS names to the issue's files. The emulated disk is small: C:\QUINTARO is the
// issue (the host's current directory with whatever lies below it, or the files
// the host holds in memory); C:\ holds nothing else and the other drives hold
// nothing at all. A name that leaves C:\QUINTARO therefore finds no path, and no
// DOS name can reach a host file outside the issue's directory. Host names may
// come in any case (issues copied from DOS media often come in lower case); DOS
// sees them in upper case.
#include "platform/host_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <ctime>
#include <filesystem>
#include <map>
#include <optional>
#include <system_error>
#include <vector>

#include "platform/ascii_case.h"
#include "platform/dos_errors.h"
#include "platform/dos_names.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

struct ErrnoMapping {
  int hostErrno;
  std::uint16_t dosError;
};

// host errno     DOS error
constexpr auto kErrnoToDos = std::to_array<ErrnoMapping>({
    {ENOTDIR, kErrorPathNotFound},
    {ENAMETOOLONG, kErrorPathNotFound},
    {EMFILE, kErrorTooManyOpenFiles},
    {ENFILE, kErrorTooManyOpenFiles},
    {EACCES, kErrorAccessDenied},
    {EPERM, kErrorAccessDenied},
    {EISDIR, kErrorAccessDenied},
    {EROFS, kErrorAccessDenied},
});
static_assert(kErrnoToDos.size() == 8);

// What a directory of the issue holds, by the name DOS sees (upper case).
struct Entry {
  std::string hostName;  // as the host spells it
  bool directory = false;
  FileBytes bytes;  // a file held in memory
};
using Listing = std::map<std::string, Entry>;

// What tells that a folder changed since it was listed.
struct FolderStamp {
  std::int64_t seconds = 0;
  std::int64_t nanoseconds = 0;
  std::int64_t size = 0;
  std::uint64_t inode = 0;
  bool operator==(const FolderStamp&) const = default;
};

// A folder changed within this long before it was listed may change again
// within the same tick of its clock, unseen by its stamp: a name it lacks is
// looked for again.
constexpr std::int64_t kRacySeconds = 2;

struct Listed {
  Listing entries;
  FolderStamp stamp;
  bool racy = false;
};

struct IssueIndex {
  bool inMemory = false;
  fs::path folder;  // the folder listed, as the current directory named it
  fs::path canonicalFolder;
  // By the DOS path of the directory below C:\QUINTARO: "" for the issue's
  // root, "SUB\\" for a folder in it. The folder's are filled as lookups
  // reach them; the memory's all at once.
  std::map<std::string, Listed> listings;
};

IssueIndex Index;
std::uint64_t Listings = 0;
std::uint64_t LookedAt = 0;

// Among entries that differ only in case the first in byte order wins: that
// is the one spelt as DOS spells it, when there is one, and it never depends
// on the order the host lists them in.
void AddEntry(Listing& listing, Entry entry) {
  const std::string dosName = UpperAscii(entry.hostName);
  const auto [it, added] = listing.try_emplace(dosName, entry);
  if (!added && entry.hostName < it->second.hostName) it->second = std::move(entry);
}

// Whether `path`, its links followed, lies in the issue folder or below it.
bool InsideIssueFolder(const fs::path& path) {
  if (Index.canonicalFolder.empty()) return false;
  std::error_code error;
  const fs::path canonical = fs::canonical(path, error);
  if (error) return false;
  return std::mismatch(Index.canonicalFolder.begin(), Index.canonicalFolder.end(),
                       canonical.begin(), canonical.end())
             .first == Index.canonicalFolder.end();
}

// The index for the current directory: the one of this run, unless the
// directory has changed since (tests and the page enter another folder).
void IndexCurrentFolder(std::error_code& error) {
  if (Index.inMemory) return;
  const fs::path folder = fs::current_path(error);
  if (error || folder == Index.folder) return;
  Index = IssueIndex{.folder = folder, .canonicalFolder = fs::canonical(folder, error)};
}

std::optional<FolderStamp> StampOf(const fs::path& folder) {
  struct stat status {};
  if (::stat(folder.c_str(), &status) != 0) return std::nullopt;
  return FolderStamp{.seconds = status.st_mtim.tv_sec,
                     .nanoseconds = status.st_mtim.tv_nsec,
                     .size = static_cast<std::int64_t>(status.st_size),
                     .inode = static_cast<std::uint64_t>(status.st_ino)};
}

// The listing of the directory at `key` (whose host path is `hostDirectory`),
// read from the host the first time, and again when `lookAgain` and the
// folder has changed since; null with `error` set when the host cannot list
// it.
const Listing* ListingOf(const std::string& key, const fs::path& hostDirectory, bool lookAgain,
                         std::error_code& error) {
  const auto known = Index.listings.find(key);
  if (known != Index.listings.end() && (!lookAgain || Index.inMemory))
    return &known->second.entries;
  if (Index.inMemory) return nullptr;
  const std::optional<FolderStamp> stamp = StampOf(hostDirectory);
  if (known != Index.listings.end() && !known->second.racy && stamp == known->second.stamp)
    return &known->second.entries;
  // A folder reached through a link out of the issue is not looked into.
  if (!stamp || !InsideIssueFolder(hostDirectory)) return nullptr;
  Listed listed{
      .stamp = *stamp,
      .racy = stamp->seconds + kRacySeconds >= static_cast<std::int64_t>(std::time(nullptr))};
  ++Listings;
  for (fs::directory_iterator it(hostDirectory, error), end; !error && it != end;
       it.increment(error)) {
    ++LookedAt;
    std::error_code typeError;
    AddEntry(listed.entries, {.hostName = it->path().filename().string(),
                              .directory = it->is_directory(typeError)});
  }
  if (error) return nullptr;
  Listed& kept = Index.listings[key];
  kept = std::move(listed);
  return &kept.entries;
}

std::vector<std::string> SplitComponents(std::string_view path, char separator) {
  std::vector<std::string> components;
  std::size_t begin = 0;
  while (true) {
    const std::size_t end = path.find(separator, begin);
    components.emplace_back(path.substr(begin, end - begin));
    if (end == std::string_view::npos) return components;
    begin = end + 1;
  }
}

HostFile NotFound(std::uint16_t error) { return {{}, {}, error}; }

// Whether a host file may be read as the issue's: a regular file, its links
// followed, inside the issue folder.
bool Admissible(const fs::path& path) {
  ++LookedAt;
  std::error_code error;
  return InsideIssueFolder(path) && fs::is_regular_file(path, error);
}

}  // namespace

void ReadIssueFromFolder() { Index = IssueIndex{}; }

std::uint64_t FolderListings() { return Listings; }

std::uint64_t FilesLookedAt() { return LookedAt; }

void ReadIssueFromMemory(std::vector<IssueFile> files) {
  Index = IssueIndex{.inMemory = true};
  Index.listings[""];
  for (IssueFile& file : files) {
    const std::vector<std::string> parts = SplitComponents(file.path, '/');
    std::string key;
    for (std::size_t i = 0; i < parts.size(); ++i) {
      const bool last = i + 1 == parts.size();
      if (parts[i].empty()) break;  // a folder's own member ("SUB/") adds nothing more
      Listing& listing = Index.listings[key].entries;
      Entry entry{.hostName = parts[i], .directory = !last};
      if (last)
        entry.bytes = std::make_shared<const std::vector<std::uint8_t>>(std::move(file.bytes));
      const auto found = listing.find(UpperAscii(parts[i]));
      if (found != listing.end() && found->second.directory != entry.directory) break;
      AddEntry(listing, std::move(entry));
      key += UpperAscii(parts[i]) + '\\';
    }
  }
}

void ForgetIssueListing() {
  if (!Index.inMemory) Index = IssueIndex{};
}

HostFile FindHostFile(std::string_view dosName) {
  const String255 full = ExpandPath(dosName.substr(0, kSignificantNameLength));
  const std::string root = std::string{kCurrentDrive, ':'} + std::string(kCurrentDirectory) + '\\';
  if (!full.view().starts_with(root)) return NotFound(kErrorPathNotFound);

  std::error_code error;
  IndexCurrentFolder(error);
  if (error) return NotFound(kErrorPathNotFound);
  const std::vector<std::string> components =
      SplitComponents(full.view().substr(root.size()), '\\');
  std::string key;
  fs::path here = Index.folder;
  for (std::size_t i = 0; i < components.size(); ++i) {
    const bool last = i + 1 == components.size();
    // A name the listing lacks may have come since (the page adds an issue's
    // last files while the reader starts): the folder is listed again if it
    // has changed.
    const Listing* listing = nullptr;
    auto entry = Listing::const_iterator{};
    for (const bool lookAgain : {false, true}) {
      ++LookedAt;  // the name sought, whether or not its folder could be listed
      listing = ListingOf(key, here, lookAgain, error);
      if (error) return NotFound(DosErrorFromErrno(error.value(), here.string()));
      if (listing != nullptr && (entry = listing->find(components[i])) != listing->end()) break;
    }
    if (listing == nullptr || entry == listing->end())
      return NotFound(last ? kErrorFileNotFound : kErrorPathNotFound);
    if (last && entry->second.directory)
      return NotFound(kErrorAccessDenied);  // a directory opens as no file
    if (!last && !entry->second.directory) return NotFound(kErrorPathNotFound);
    key += components[i] + '\\';
    here /= entry->second.hostName;
    if (last && Index.inMemory) return {{}, entry->second.bytes, 0};
  }
  if (!Admissible(here)) return NotFound(kErrorFileNotFound);
  return {here.string(), {}, 0};
}

std::size_t IssueFileReader::Read(std::span<std::uint8_t> into, bool& failed) {
  failed = false;
  if (host_) {
    const std::size_t count = std::fread(into.data(), 1, into.size(), host_.get());
    if (std::ferror(host_.get())) {
      std::clearerr(host_.get());
      failed = true;
    }
    return count;
  }
  if (!bytes_ || position_ >= bytes_->size()) return 0;
  const std::size_t count = std::min<std::uint64_t>(into.size(), bytes_->size() - position_);
  std::copy_n(bytes_->begin() + static_cast<std::ptrdiff_t>(position_), count, into.begin());
  position_ += count;
  return count;
}

bool IssueFileReader::Seek(std::uint32_t position) {
  if (host_) return std::fseek(host_.get(), static_cast<long>(position), SEEK_SET) == 0;
  position_ = position;
  return bytes_ != nullptr;
}

long IssueFileReader::Tell() {
  if (host_) return std::ftell(host_.get());
  return bytes_ ? static_cast<long>(position_) : -1;
}

long IssueFileReader::Size() {
  if (bytes_) return static_cast<long>(bytes_->size());
  if (!host_) return -1;
  const long position = std::ftell(host_.get());
  long size = -1;
  if (position >= 0 && std::fseek(host_.get(), 0, SEEK_END) == 0) size = std::ftell(host_.get());
  if (position < 0 || std::fseek(host_.get(), position, SEEK_SET) != 0) return -1;
  return size;
}

IssueFileReader OpenHostFile(const HostFile& found, std::uint16_t& dosError) {
  dosError = kErrorFileNotFound;
  if (found.bytes) return IssueFileReader(found.bytes);
  // Checked again: the file may have been replaced since it was found.
  if (found.path.empty() || !Admissible(found.path)) return {};
  // Without O_NONBLOCK, opening a FIFO waits for a writer; on a regular file
  // the flag changes nothing.
  const int fd = open(found.path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    dosError = DosErrorFromErrno(errno, found.path);
    return {};
  }
  struct stat status {};
  std::FILE* file = nullptr;
  if (fstat(fd, &status) == 0 && S_ISREG(status.st_mode)) file = fdopen(fd, "rb");
  if (file == nullptr) close(fd);
  return IssueFileReader(file);
}

std::uint16_t DosErrorFromErrno(int hostErrno, const std::string& hostPath) {
  if (hostErrno == ENOENT) {
    std::error_code error;
    const bool directoryExists = fs::is_directory(fs::path(hostPath).parent_path(), error);
    return directoryExists ? kErrorFileNotFound : kErrorPathNotFound;
  }
  for (const ErrnoMapping& mapping : kErrnoToDos) {
    if (mapping.hostErrno == hostErrno) return mapping.dosError;
  }
  return kErrorAccessDenied;  // any other refusal of the host
}

}  // namespace platform
