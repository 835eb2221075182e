// DOS names to host files. The emulated disk is small: C:\QUINTARO is the host's
// current directory, with whatever lies below it; C:\ holds nothing else and the
// other drives hold nothing at all. A name that leaves C:\QUINTARO therefore
// finds no path, and no DOS name can reach a host file outside the issue's
// directory. Host names may come in any case (issues copied from DOS media often
// come in lower case); DOS sees them in upper case.
#include "platform/host_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <filesystem>
#include <optional>
#include <system_error>
#include <vector>

#include "platform/ascii_case.h"
#include "platform/dos_files.h"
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

struct EntrySearch {
  std::optional<fs::path> entry;
  std::error_code error;  // set when the directory could not be listed
};

// The entry of `directory` that DOS calls `dosName` (upper case). Among entries
// that differ only in case the first in byte order wins: that is the one spelt
// as DOS spells it, when there is one, and it never depends on the order the
// host lists them in.
EntrySearch FindEntry(const fs::path& directory, const std::string& dosName) {
  EntrySearch search;
  std::optional<std::string> best;
  for (fs::directory_iterator it(directory, search.error), end; !search.error && it != end;
       it.increment(search.error)) {
    const std::string hostName = it->path().filename().string();
    if (UpperAscii(hostName) != dosName) continue;
    if (!best || hostName < *best) best = hostName;
  }
  if (best && !search.error) search.entry = directory / *best;
  return search;
}

std::vector<std::string> SplitComponents(std::string_view path) {
  std::vector<std::string> components;
  std::size_t begin = 0;
  while (true) {
    const std::size_t end = path.find('\\', begin);
    components.emplace_back(path.substr(begin, end - begin));
    if (end == std::string_view::npos) return components;
    begin = end + 1;
  }
}

HostFile NotFound(std::uint16_t error) { return {{}, error}; }

// Whether `hostPath`, its links followed, lies in the issue folder (the
// current directory) or below it.
bool InsideIssueFolder(const std::string& hostPath) {
  std::error_code error;
  const fs::path folder = fs::canonical(fs::current_path(error), error);
  if (error) return false;
  const fs::path file = fs::canonical(hostPath, error);
  if (error) return false;
  return std::mismatch(folder.begin(), folder.end(), file.begin(), file.end()).first ==
         folder.end();
}

}  // namespace

HostFile FindHostFile(std::string_view dosName) {
  const String255 full = ExpandPath(dosName.substr(0, kSignificantNameLength));
  const std::string root = std::string{kCurrentDrive, ':'} + std::string(kCurrentDirectory) + '\\';
  if (!full.view().starts_with(root)) return NotFound(kErrorPathNotFound);

  const std::vector<std::string> components = SplitComponents(full.view().substr(root.size()));
  std::error_code error;
  fs::path here = fs::current_path(error);
  if (error) return NotFound(kErrorPathNotFound);
  for (std::size_t i = 0; i < components.size(); ++i) {
    const bool last = i + 1 == components.size();
    const EntrySearch search = FindEntry(here, components[i]);
    if (search.error) return NotFound(DosErrorFromErrno(search.error.value(), here.string()));
    if (!search.entry) return NotFound(last ? kErrorFileNotFound : kErrorPathNotFound);
    const bool isDirectory = fs::is_directory(*search.entry, error);
    if (last && isDirectory) return NotFound(kErrorAccessDenied);  // a directory opens as no file
    if (!last && !isDirectory) return NotFound(kErrorPathNotFound);
    here = *search.entry;
  }
  return {here.string(), 0};
}

std::FILE* OpenHostFile(const std::string& hostPath, std::uint16_t& dosError) {
  dosError = kErrorFileNotFound;
  if (!InsideIssueFolder(hostPath)) return nullptr;
  // Without O_NONBLOCK, opening a FIFO waits for a writer; on a regular file
  // the flag changes nothing.
  const int fd = open(hostPath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    dosError = DosErrorFromErrno(errno, hostPath);
    return nullptr;
  }
  struct stat status {};
  std::FILE* file = nullptr;
  if (fstat(fd, &status) == 0 && S_ISREG(status.st_mode)) file = fdopen(fd, "rb");
  if (file == nullptr) close(fd);
  return file;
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
