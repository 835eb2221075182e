#include "apps/artzip/member_target.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>

namespace artzip {
namespace {

constexpr mode_t kFileMode = 0666;    // less the umask, as any program's new file
constexpr mode_t kFolderMode = 0777;  // likewise
constexpr int kTemporaryTries = 100;
constexpr const char* kDamagedSuffix = ".damaged";

std::string Reason(int error) {
  if (error == ELOOP || error == ENOTDIR) return "a link or a file stands where a folder goes";
  if (error == EEXIST) return "exists";
  return std::strerror(error);
}

// Beside the member's place, hidden, with a random tail; of a fixed length,
// so that it fits wherever the member's own name (up to 255 bytes) does.
std::string TemporaryName() {
  static std::mt19937 random{std::random_device{}()};
  char name[24];
  std::snprintf(name, sizeof name, ".artzip-%08x", static_cast<unsigned>(random()));
  return name;
}

bool Exists(int folder, const std::string& name) {
  struct stat status {};
  return fstatat(folder, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0;
}

// Renames `from` to `to` in `folder`. Without `replace`, an entry of that name
// (a file, a link, a folder) stays as it is, even one made since it was
// looked for; with it, the entry itself is replaced, never written through.
int RenameIn(int folder, const std::string& from, const std::string& to, bool replace) {
  if (replace) return renameat(folder, from.c_str(), folder, to.c_str());
  if (renameat2(folder, from.c_str(), folder, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL) return -1;
  // A file system without RENAME_NOREPLACE: a hard link fails on any entry.
  if (linkat(folder, from.c_str(), folder, to.c_str(), 0) != 0) return -1;
  return unlinkat(folder, from.c_str(), 0);
}

}  // namespace

FolderHandle::~FolderHandle() {
  if (fd_ >= 0) close(fd_);
}

std::variant<FolderHandle, std::string> OpenFolderBelow(const std::filesystem::path& root,
                                                        const std::filesystem::path& relative) {
  // The target folder is the person's own choice and may be a link itself.
  FolderHandle folder(open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folder.fd() < 0) return root.string() + ": " + std::strerror(errno);
  for (const std::filesystem::path& part : relative) {
    if (mkdirat(folder.fd(), part.c_str(), kFolderMode) != 0 && errno != EEXIST) {
      return Reason(errno);
    }
    FolderHandle next(
        openat(folder.fd(), part.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (next.fd() < 0) return Reason(errno);
    folder = std::move(next);
  }
  return folder;
}

std::variant<MemberTarget, std::string> MemberTarget::Open(FolderHandle folder, std::string name,
                                                           const ExtractRules& rules) {
  if (!rules.overwrite && Exists(folder.fd(), name)) return std::string("exists");
  for (int tries = 0; tries < kTemporaryTries; ++tries) {
    std::string temporary = TemporaryName();
    const int fd = openat(folder.fd(), temporary.c_str(),
                          O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kFileMode);
    if (fd < 0 && errno == EEXIST) continue;
    if (fd < 0) return Reason(errno);
    std::FILE* stream = fdopen(fd, "wb");
    if (stream == nullptr) {
      const int error = errno;
      close(fd);
      unlinkat(folder.fd(), temporary.c_str(), 0);
      return Reason(error);
    }
    return MemberTarget(std::move(folder), std::move(name), std::move(temporary), stream, rules);
  }
  return std::string("no temporary name is free");
}

MemberTarget::MemberTarget(FolderHandle folder, std::string name, std::string temporary,
                           std::FILE* stream, const ExtractRules& rules)
    : folder_(std::move(folder)),
      name_(std::move(name)),
      temporary_(std::move(temporary)),
      stream_(stream, std::fclose),
      rules_(rules) {}

MemberTarget::MemberTarget(MemberTarget&& other) noexcept
    : folder_(std::move(other.folder_)),
      name_(std::move(other.name_)),
      temporary_(std::exchange(other.temporary_, {})),
      stream_(std::move(other.stream_)),
      rules_(other.rules_) {}

MemberTarget::~MemberTarget() {
  stream_.reset();
  if (!temporary_.empty()) unlinkat(folder_.fd(), temporary_.c_str(), 0);
}

std::optional<std::string> MemberTarget::Close() {
  if (std::fclose(stream_.release()) != 0) return std::string(std::strerror(errno));
  return std::nullopt;
}

std::optional<std::string> MemberTarget::MoveTo(const std::string& finalName) {
  if (RenameIn(folder_.fd(), temporary_, finalName, rules_.overwrite) != 0) return Reason(errno);
  temporary_.clear();
  return std::nullopt;
}

std::optional<std::string> MemberTarget::Keep() {
  if (auto failed = Close()) return failed;
  return MoveTo(name_);
}

std::optional<std::string> MemberTarget::Drop() {
  const auto failed = Close();
  if (!rules_.keepDamaged || failed) return failed;
  return MoveTo(name_ + kDamagedSuffix);
}

}  // namespace artzip
