// An issue as archive sites hand it out: one ZIP archive holding ART.ZIP,
// GFX.DAT, GFX.FAT and the magazine's other files, at its root or in the one
// folder that holds them, names in any case. The archive is unpacked into
// memory, never onto the disk, for the file layer to read the issue from
// (platform::ReadIssueFromMemory).
//
// Archives come from strangers: every method the reader knows is unpacked
// (stored, shrunk, reduced, imploded, deflated), and nothing an archive states
// is believed before it is checked. A member's name is only ever a name below
// the issue's root (none climbs out, none is absolute); sizes and counts have
// limits, so that a small archive cannot make the reader take gigabytes; a
// member that is damaged, encrypted or packed by an unknown method refuses the
// issue rather than giving it a file that is not the one packed.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/host_files.h"

namespace issue_archive {

// The limits an archive must keep to.
inline constexpr std::uint64_t kMaxArchiveBytes = 256u << 20;  // the archive itself
inline constexpr std::size_t kMaxMembers = 4096;
inline constexpr std::uint64_t kMaxFileBytes = 128u << 20;   // one unpacked file
inline constexpr std::uint64_t kMaxIssueBytes = 256u << 20;  // all of them together

// The files an issue cannot do without.
inline constexpr const char* kIssueFiles[] = {"ART.ZIP", "GFX.DAT", "GFX.FAT"};

struct UnpackedIssue {
  std::vector<platform::IssueFile> files;  // paths below the issue's root
  std::string folder;  // the folder of the archive that holds the issue, "" for its root
  // Why the archive cannot be read as an issue, a clause in plain words ("it
  // holds no issue: GFX.FAT is missing"); empty when it can.
  std::string problem;
  std::vector<std::string> notes;  // members left out and why
};

// Whether `path` is a file that starts as a ZIP archive does (a local header
// or an empty archive's end record), rather than a folder.
bool IsArchiveFile(const std::string& path);

// Reads the archive at `path` (a regular file of at most kMaxArchiveBytes) and
// unpacks the issue in it.
UnpackedIssue UnpackIssueFile(const std::string& path);

// Unpacks the issue in the archive `archive`. Shrunk and reduced members go
// through the emulated PC's own decoders, which powers the PC on; the host
// powers it on again for the run.
UnpackedIssue UnpackIssue(std::span<const std::uint8_t> archive);

struct ArchiveOpening {
  bool opened = false;
  // What to tell the person, each line starting with the archive's name: the
  // members left out, then why it cannot be read, when it cannot.
  std::vector<std::string> messages;
};

// What ReadIssueFromArchive would say of the archive at `path`, short of
// unpacking its members: found by the same rules, within the same limits, but
// leaving the PC and its file layer alone, so that a host can look at an
// archive while the program runs. A member that is damaged shows only once it
// is unpacked.
ArchiveOpening SurveyIssueArchive(const std::string& path);

// Unpacks the archive at `path` and makes it the issue the file layer reads
// (platform::ReadIssueFromMemory).
ArchiveOpening ReadIssueFromArchive(const std::string& path);

// Opens the issue a host is given, a folder or an archive alike: the archive
// is read into memory (ReadIssueFromArchive) and the current folder stays; a
// folder becomes the current one, from which the PC opens the issue's files
// by their bare names, and the file layer reads from the disk again.
ArchiveOpening OpenIssue(const std::string& issue);

}  // namespace issue_archive
