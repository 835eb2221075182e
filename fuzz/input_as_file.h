// For targets whose code opens its input by a bare file name: each run writes
// the input into a directory of the target's own, enters it for the run and
// leaves it again, so that libFuzzer's paths stay relative to where it started.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace fuzz_support {

class InputAsFile {
 public:
  // Call once, from LLVMFuzzerInitialize.
  void Initialize(const char* targetName) {
    directory_ = std::string("/tmp/quintaro_") + targetName + "_XXXXXX";
    char start[4096];
    if (mkdtemp(directory_.data()) == nullptr || getcwd(start, sizeof start) == nullptr)
      std::abort();
    start_ = start;
  }

  // Writes the input as `fileName` and enters the directory until Leave.
  void Enter(const char* fileName, const std::uint8_t* data, std::size_t size) const {
    if (chdir(directory_.c_str()) != 0) std::abort();
    std::FILE* file = std::fopen(fileName, "wb");
    if (file == nullptr) std::abort();
    std::fwrite(data, 1, size, file);
    std::fclose(file);
  }

  void Leave() const {
    if (chdir(start_.c_str()) != 0) std::abort();
  }

 private:
  std::string directory_;
  std::string start_;
};

}  // namespace fuzz_support
