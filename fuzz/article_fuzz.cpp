// Any bytes as ART.ZIP, opened the way the reader opens an article:
// PrepareArticle unpacks the member A.TXT into the article buffer over what
// the run before left there, and lays it out. The archive's own endings are
// caught; the layout must keep its invariants.
#include <cstdint>

#include "fuzz/input_as_file.h"
#include "fuzz/layout_invariants.h"
#include "platform/program.h"
#include "shell/layout.h"
#include "tests/support/fake_host.h"

namespace {

fuzz_support::InputAsFile Input;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Input.Initialize("article_fuzz");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Input.Enter("ART.ZIP", data, size);
  fake_host::Reset();
  try {
    shell::PrepareArticle("a.txt");
    fuzz_support::CheckLayout();
  } catch (const platform::ProgramHalt&) {
  }
  Input.Leave();
  return 0;
}
