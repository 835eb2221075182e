// The folders mkissue reads and writes, which may come from someone else: a
// contributor's sources, an output folder others can write to. Sources are
// read only as regular files below the source folder, never through a link,
// a FIFO or a device, and only up to a size; the files only ever
// replace regular files in the output folder, never writing through a link.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace mkissue {

// The most any source file may hold: a catalogue, an article, nfo.asm.
inline constexpr std::size_t kLargestSource = 1024 * 1024;

// An open folder for the *at calls; closed when it goes.
class Folder {
 public:
  // The folder at `path`, which the person named and may be a link.
  static Folder Open(const std::filesystem::path& path);
  // The folder `name` inside this one, made when missing; never a link.
  Folder Below(const std::string& name, const std::filesystem::path& shown) const;
  Folder(Folder&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  Folder(const Folder&) = delete;
  Folder& operator=(const Folder&) = delete;
  Folder& operator=(Folder&&) = delete;
  ~Folder();
  int fd() const { return fd_; }

 private:
  explicit Folder(int fd) : fd_(fd) {}
  int fd_;
};

// The bytes of `relative` below the source folder `root`: every folder on the
// way entered without following a link, the file itself only when it is a
// regular file of at most kLargestSource bytes. Throws std::runtime_error
// naming the file ("... is a link, not read").
std::vector<std::uint8_t> ReadSourceFile(const std::filesystem::path& root,
                                         const std::filesystem::path& relative);

// Throws std::runtime_error when `name` in `folder` (shown as `shown`) is
// there as anything but a regular file: it would not be replaced.
void CheckReplaceable(const Folder& folder, const std::string& name,
                      const std::filesystem::path& shown);

// Throws std::runtime_error when `name` in `folder` is there as anything but
// a folder (a link to one included): nothing would be written into it.
void CheckFolderPlace(const Folder& folder, const std::string& name,
                      const std::filesystem::path& shown);

// Moves the file `name` from `from` into `to` under the same name, replacing
// only a regular file: the entry is replaced, never written through.
void MoveInto(const Folder& from, const Folder& to, const std::string& name,
              const std::filesystem::path& shown);

}  // namespace mkissue
