// Where `artzip x` writes a member, without destroying anything or leaving the
// target folder: each folder of the member's path is opened below the target
// without following a link (a link planted in the target cannot send the
// write elsewhere), the bytes go to a temporary file beside the member's
// place, and that file takes the member's name only once the size and CRC-32
// have checked out. An existing file is replaced only when the person asked
// for it (-o).
#pragma once

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace artzip {

struct ExtractRules {
  bool overwrite = false;    // -o: a member replaces a file of its name
  bool keepDamaged = false;  // -k: a damaged member's bytes stay as NAME.damaged
};

// A folder opened for the *at calls; closed when it goes.
class FolderHandle {
 public:
  explicit FolderHandle(int fd) : fd_(fd) {}
  FolderHandle(FolderHandle&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  FolderHandle(const FolderHandle&) = delete;
  FolderHandle& operator=(const FolderHandle&) = delete;
  // The handle held before goes with `other`.
  FolderHandle& operator=(FolderHandle&& other) noexcept {
    std::swap(fd_, other.fd_);
    return *this;
  }
  ~FolderHandle();
  int fd() const { return fd_; }

 private:
  int fd_;
};

// The folder `relative` below the target folder `root` (which must exist),
// made where it is missing; or why not (" is a link" and the like).
std::variant<FolderHandle, std::string> OpenFolderBelow(const std::filesystem::path& root,
                                                        const std::filesystem::path& relative);

// One member on its way to its file.
class MemberTarget {
 public:
  // Opens the temporary file for the member `name` in `folder`; or why the
  // member is skipped: "exists" without -o, or the system's reason.
  static std::variant<MemberTarget, std::string> Open(FolderHandle folder, std::string name,
                                                      const ExtractRules& rules);
  MemberTarget(MemberTarget&&) noexcept;
  MemberTarget& operator=(MemberTarget&&) = delete;
  ~MemberTarget();

  std::FILE* Stream() const { return stream_.get(); }
  // The member checked out: its file takes its name. Why not, or nothing.
  std::optional<std::string> Keep();
  // The member is damaged: the temporary file goes, or with -k becomes
  // NAME.damaged. Why that could not be, or nothing.
  std::optional<std::string> Drop();

 private:
  MemberTarget(FolderHandle folder, std::string name, std::string temporary, std::FILE* stream,
               const ExtractRules& rules);
  std::optional<std::string> Close();
  std::optional<std::string> MoveTo(const std::string& finalName);

  FolderHandle folder_;
  std::string name_;
  std::string temporary_;  // empty once it has been renamed or removed
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> stream_;
  ExtractRules rules_;
};

}  // namespace artzip
