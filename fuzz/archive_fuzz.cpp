// The archive walk with both decoders over any bytes: the input is written as
// the archive, and every member is extracted into a destination of the article
// buffer's 16002 bytes, as the reader does. A run ends normally or with one of
// the archive's own endings (caught here); the sanitizers watch the rest.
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

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::string directory = "/tmp/quintaro_archive_fuzz_XXXXXX";
  if (mkdtemp(directory.data()) == nullptr || chdir(directory.c_str()) != 0) std::abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::FILE* file = std::fopen(kArchiveName, "wb");
  if (file == nullptr) std::abort();
  std::fwrite(data, 1, size, file);
  std::fclose(file);

  fake_host::Reset();
  std::vector<std::uint8_t> destination(kArticleBufferSize);
  try {
    archive::ExtractMembers(kArchiveName, "*.*", destination);
  } catch (const platform::ProgramHalt&) {
  }
  return 0;
}
