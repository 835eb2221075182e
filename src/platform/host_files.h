// Inside the platform only: where a DOS file name lives. The file layer and the
// program runner share this one lookup, so a name that opens also runs, and the
// other way round, and INT 21h's questions about a name get the answer the open
// would give.
//
// The issue's files have two possible homes, chosen by the host before the run:
// the host's current directory (the issue folder, the default), or a set of
// files held in memory (an issue the host unpacked from its archive). Either is
// indexed once per run: a directory of the folder is listed the first time a
// name needs it, and again only for a name it lacks once the directory has
// changed (its time, size or identity), so a program that looks names up in a
// loop costs one listing, whatever the folder holds.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// One file of an issue held in memory: its path below the issue's root, "/"
// between folders, in any case; and its bytes.
struct IssueFile {
  std::string path;
  std::vector<std::uint8_t> bytes;
};

// The issue is the host's current directory and what lies below it.
void ReadIssueFromFolder();
// The issue is `files` and nothing else: the folder is not looked at. The
// files stay until the host chooses again; a cold start keeps them.
void ReadIssueFromMemory(std::vector<IssueFile> files);

// Drops the folder's listing, so that the next lookup lists it again. Every
// cold start does this (ResetFileLayer).
void ForgetIssueListing();

// How many times a folder of the issue has been listed since the process
// began: for tests and benchmarks of the index.
std::uint64_t FolderListings();
// How many files the lookups have looked at since the process began: each
// entry read while a folder is listed, each name sought in a listing, each
// host file checked before it is found or opened. It is the host's work for a
// name, which a program the PC runs is charged for.
std::uint64_t FilesLookedAt();

using FileBytes = std::shared_ptr<const std::vector<std::uint8_t>>;

struct HostFile {
  std::string path;         // the host file, empty when the name finds none or is in memory
  FileBytes bytes;          // the file's bytes when the issue is held in memory
  std::uint16_t error = 0;  // the DOS error number when it finds none
};

// The emulated C:\QUINTARO is the issue; nothing else of the emulated disks
// exists. The name's first 79 characters are expanded to a full DOS path, and
// every component below C:\QUINTARO is matched against the issue's names
// without regard to case. Issues come from strangers, so only a regular file
// inside the issue is found: a FIFO, a device and a link that leads out of the
// folder give the error of a missing file, as the open would.
HostFile FindHostFile(std::string_view dosName);

// A file of the issue opened for reading: a host file or bytes in memory.
class IssueFileReader {
 public:
  IssueFileReader() = default;
  explicit IssueFileReader(std::FILE* host) : host_(host) {}
  explicit IssueFileReader(FileBytes bytes) : bytes_(std::move(bytes)) {}

  bool IsOpen() const { return host_ || bytes_; }
  // Reads up to into.size() bytes; fewer at the end. `failed` is set when the
  // host could not read.
  std::size_t Read(std::span<std::uint8_t> into, bool& failed);
  // Moves to `position` from the start; a position past the end is allowed.
  bool Seek(std::uint32_t position);
  // The position, or -1 when the host cannot tell it.
  long Tell();
  // The length, the position left as it was; -1 when the host cannot tell it.
  long Size();

 private:
  struct CloseHost {
    void operator()(std::FILE* file) const { std::fclose(file); }
  };
  std::unique_ptr<std::FILE, CloseHost> host_;
  FileBytes bytes_;
  std::uint64_t position_ = 0;  // in `bytes_`
};

// Opens the file FindHostFile found. A host file opens without blocking and
// only when it still is a regular file inside the issue folder; otherwise the
// reader is closed and `dosError` says why.
IssueFileReader OpenHostFile(const HostFile& found, std::uint16_t& dosError);

// The DOS error number for a failed host open (errno). A missing file is 2 when
// its directory exists and 3 when not.
std::uint16_t DosErrorFromErrno(int hostErrno, const std::string& hostPath);

}  // namespace platform
