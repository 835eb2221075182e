// Any bytes as NFO.COM: loaded and run on the PC's 8086 core with every
// service a program may call, for a bounded number of instructions (the fake
// host breaks the run off after a few slices, as Ctrl-Break would). Whatever
// the bytes do, the run ends without touching memory outside the PC's.
#include <cstddef>
#include <cstdint>

#include "platform/child_program.h"
#include "platform/program.h"
#include "tests/support/fake_host.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fake_host::Reset();
  // Each slice of 50000 instructions idles once: three slices at most.
  fake_host::Host.inputPollLimit = 3;
  try {
    platform::RunComImage({data, size});
  } catch (const platform::ProgramHalt&) {
    // The host broke off a program that had not ended.
  }
  return 0;
}
