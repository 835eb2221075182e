#include "apps/mkissue/issue_folders.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace mkissue {
namespace {

constexpr mode_t kFolderMode = 0777;  // less the umask, as any program's new folder
constexpr const char* kNoFolder = "a link or a file stands where the folder goes, not written into";

[[noreturn]] void Fail(const std::filesystem::path& shown, const std::string& what) {
  throw std::runtime_error(shown.string() + ": " + what);
}

std::string Why(int error) {
  if (error == ELOOP) return "is a link, not read";
  if (error == ENOENT) return "missing";
  if (error == ENOTDIR) return "a link or a file stands where a folder goes";
  return std::strerror(error);
}

// Closes `fd` when it goes.
struct FileDescriptor {
  int fd;
  ~FileDescriptor() {
    if (fd >= 0) close(fd);
  }
};

}  // namespace

Folder Folder::Open(const std::filesystem::path& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) Fail(path, Why(errno));
  return Folder(fd);
}

Folder Folder::Below(const std::string& name, const std::filesystem::path& shown) const {
  if (mkdirat(fd_, name.c_str(), kFolderMode) != 0 && errno != EEXIST) Fail(shown, Why(errno));
  const int fd = openat(fd_, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) Fail(shown, kNoFolder);
  return Folder(fd);
}

Folder::~Folder() {
  if (fd_ >= 0) close(fd_);
}

std::vector<std::uint8_t> ReadSourceFile(const std::filesystem::path& root,
                                         const std::filesystem::path& relative) {
  const std::filesystem::path shown = root / relative;
  FileDescriptor folder{open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
  if (folder.fd < 0) Fail(root, Why(errno));
  for (const std::filesystem::path& part : relative.parent_path()) {
    FileDescriptor next{
        openat(folder.fd, part.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC)};
    if (next.fd < 0) Fail(shown, errno == ENOTDIR || errno == ELOOP ? Why(ENOTDIR) : Why(errno));
    std::swap(folder.fd, next.fd);
  }
  // Without O_NONBLOCK, opening a FIFO waits for a writer.
  FileDescriptor file{openat(folder.fd, relative.filename().c_str(),
                             O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC)};
  if (file.fd < 0) Fail(shown, Why(errno));
  struct stat status {};
  if (fstat(file.fd, &status) != 0) Fail(shown, Why(errno));
  if (!S_ISREG(status.st_mode)) Fail(shown, "not a regular file, not read");
  const std::string tooLarge = "over " + std::to_string(kLargestSource) + " bytes, not read";
  if (static_cast<std::uint64_t>(status.st_size) > kLargestSource) Fail(shown, tooLarge);
  // One byte more than allowed shows a file that grew since.
  std::vector<std::uint8_t> bytes(kLargestSource + 1);
  std::size_t count = 0;
  while (count < bytes.size()) {
    const ssize_t got = read(file.fd, bytes.data() + count, bytes.size() - count);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) Fail(shown, Why(errno));
    if (got == 0) break;
    count += static_cast<std::size_t>(got);
  }
  if (count > kLargestSource) Fail(shown, tooLarge);
  bytes.resize(count);
  return bytes;
}

void CheckReplaceable(const Folder& folder, const std::string& name,
                      const std::filesystem::path& shown) {
  struct stat status {};
  if (fstatat(folder.fd(), name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
    if (errno == ENOENT) return;
    Fail(shown, Why(errno));
  }
  if (!S_ISREG(status.st_mode)) Fail(shown, "not a regular file, not replaced");
}

void CheckFolderPlace(const Folder& folder, const std::string& name,
                      const std::filesystem::path& shown) {
  struct stat status {};
  if (fstatat(folder.fd(), name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
    if (errno == ENOENT) return;
    Fail(shown, Why(errno));
  }
  if (!S_ISDIR(status.st_mode)) Fail(shown, kNoFolder);
}

void MoveInto(const Folder& from, const Folder& to, const std::string& name,
              const std::filesystem::path& shown) {
  CheckReplaceable(to, name, shown);
  // A link put in its place since is replaced itself: rename never follows one.
  if (renameat(from.fd(), name.c_str(), to.fd(), name.c_str()) != 0) Fail(shown, Why(errno));
}

}  // namespace mkissue
