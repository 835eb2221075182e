// Any bytes as NFO.COM: loaded and run on the PC's 8086 core with every
// service a program may call, for a bounded stretch of the PC's time (the fake
// host breaks the run off after 200 slices, as Ctrl-Break would). Whatever
// the bytes do, the run ends without touching memory outside the PC's, and
// within the budget of time and memory of nfo.options: every service charges
// its slice for its work (the files a lookup looked at too), so no run of
// slices may take long.
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/child_program.h"
#include "platform/host_files.h"
#include "tests/support/fake_host.h"

namespace {

// The issue is a few files held in memory, a folder among them, so that the
// file services find names whatever folder the fuzzer runs in, the same on
// every machine, and a slow input is the program's and not the folder's.
void HoldIssue() {
  std::vector<platform::IssueFile> files;
  for (const char* name : {"NFO.COM", "ART.ZIP", "DATA.TXT", "SUB/NOTE.TXT", "SUB/DEEP/A.TXT"})
    files.push_back({name, std::vector<std::uint8_t>(100, 'q')});
  platform::ReadIssueFromMemory(std::move(files));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool held = (HoldIssue(), true);
  static_cast<void>(held);
  fake_host::Reset();
  // Each slice, a millisecond of the PC's time, idles once.
  fake_host::Host.inputPollLimit = 200;
  // The break ends the program alone: nothing may end the reader.
  platform::RunComImage({data, size});
  return 0;
}
