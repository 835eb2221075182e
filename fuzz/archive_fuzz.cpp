// The archive walk with both decoders over any bytes: the input is written as
// the archive, and the members are extracted into a destination of the article
// buffer's 16002 bytes, as the reader does. The walk never reads an archive's
// last byte as such (it stops at the central directory), so that byte chooses
// the pattern: a plain name, as the reader asks for an article, or "*.*". A run
// ends normally or with one of the archive's own endings (caught here); the
// sanitizers watch the rest.
#include <cstdint>
#include <vector>

#include "archive/zip_walker.h"
#include "fuzz/input_as_file.h"
#include "platform/program.h"
#include "tests/support/fake_host.h"

namespace {

constexpr const char* kArchiveName = "ART.ZIP";
constexpr std::size_t kArticleBufferSize = 16002;
// The name the seeds give their first member.
constexpr const char* kPlainPattern = "A.TXT";

fuzz_support::InputAsFile Input;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Input.Initialize("archive_fuzz");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Input.Enter(kArchiveName, data, size);
  fake_host::Reset();
  std::vector<std::uint8_t> destination(kArticleBufferSize);
  try {
    const bool plain = size > 0 && (data[size - 1] & 1) != 0;
    archive::ExtractMembers(kArchiveName, plain ? kPlainPattern : "*.*", destination);
  } catch (const platform::ProgramHalt&) {
  }
  Input.Leave();
  return 0;
}
