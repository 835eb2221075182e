// The archive walk with both decoders over any bytes: the input is written as
// the archive, and the members are extracted into a destination of the article
// buffer's 16002 bytes, as the reader does. The walk never reads an archive's
// last byte as such (it stops at the central directory), so that byte chooses
// the pattern: a plain name, as the reader asks for an article, or "*.*". A run
// ends normally or with one of the archive's own endings (caught here); the
// sanitizers watch the rest.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "archive/zip_walker.h"
#include "platform/program.h"
#include "tests/support/fake_host.h"

namespace {

constexpr const char* kArchiveName = "ART.ZIP";
constexpr std::size_t kArticleBufferSize = 16002;
// The name the seeds give their first member.
constexpr const char* kPlainPattern = "A.TXT";

// The archive is opened by its bare name, so each run enters a directory of
// its own and leaves it again: libFuzzer's paths stay relative to where it started.
struct FuzzState {
  std::string workDirectory;
  std::string startDirectory;
};

FuzzState Fuzz;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Fuzz.workDirectory = "/tmp/quintaro_archive_fuzz_XXXXXX";
  char start[4096];
  if (mkdtemp(Fuzz.workDirectory.data()) == nullptr || getcwd(start, sizeof start) == nullptr) std::abort();
  Fuzz.startDirectory = start;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (chdir(Fuzz.workDirectory.c_str()) != 0) std::abort();
  std::FILE* file = std::fopen(kArchiveName, "wb");
  if (file == nullptr) std::abort();
  std::fwrite(data, 1, size, file);
  std::fclose(file);

  fake_host::Reset();
  std::vector<std::uint8_t> destination(kArticleBufferSize);
  try {
    const bool plain = size > 0 && (data[size - 1] & 1) != 0;
    archive::ExtractMembers(kArchiveName, plain ? kPlainPattern : "*.*", destination);
  } catch (const platform::ProgramHalt&) {
  }
  if (chdir(Fuzz.startDirectory.c_str()) != 0) std::abort();
  return 0;
}
