// Any bytes as NFO.COM: loaded and run on the PC's 8086 core with every
// service a program may call, for a bounded stretch of the PC's time (the fake
// host breaks the run off after 200 slices, as Ctrl-Break would). Whatever
// the bytes do, the run ends without touching memory outside the PC's, and
// within the budget of time and memory of nfo.options: every service charges
// its slice for its work, so no run of slices may take long.
#include <cstddef>
#include <cstdint>

#include "platform/child_program.h"
#include "tests/support/fake_host.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fake_host::Reset();
  // Each slice, a millisecond of the PC's time, idles once.
  fake_host::Host.inputPollLimit = 200;
  // The break ends the program alone: nothing may end the reader.
  platform::RunComImage({data, size});
  return 0;
}
