// Inside the platform only: where a DOS file name lives on the host. The file
// layer and the program runner share this one lookup, so a name that opens also
// runs, and the other way round.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace platform {

struct HostFile {
  std::string path;         // the host file, empty when the name finds none
  std::uint16_t error = 0;  // the DOS error number when it finds none
};

// The emulated C:\QUINTARO is the host's current directory; nothing else of the
// emulated disks exists. The name's first 79 characters are expanded to a full
// DOS path, and every component below C:\QUINTARO is matched against the host's
// directory entries without regard to case.
HostFile FindHostFile(std::string_view dosName);

// Opens the host file that FindHostFile found, for reading. Issues come from
// strangers, so only a regular file inside the issue folder opens: a FIFO or
// a device (which would block the open, or never end) and a link that leads
// out of the folder give the error of a missing file, `dosError`, and null.
std::FILE* OpenHostFile(const std::string& hostPath, std::uint16_t& dosError);

// The DOS error number for a failed host open (errno). A missing file is 2 when
// its directory exists and 3 when not.
std::uint16_t DosErrorFromErrno(int hostErrno, const std::string& hostPath);

}  // namespace platform
