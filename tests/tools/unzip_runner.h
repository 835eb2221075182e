// Cross-checks archives from the writer with the system's Info-ZIP unzip, where
// it is installed.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/test_files.h"

namespace zip_test {

inline constexpr const char* kUnzip = "/usr/bin/unzip";

inline bool HaveUnzip() { return access(kUnzip, X_OK) == 0; }

#define SKIP_WITHOUT_UNZIP() \
  if (!zip_test::HaveUnzip()) GTEST_SKIP() << zip_test::kUnzip << " is not installed"

// The archive as the file TEST.ZIP of `folder`; returns its path.
inline std::string WriteTempArchive(const test_support::TempFolder& folder,
                                    const std::vector<uint8_t>& archive) {
  const std::string path = (folder / "TEST.ZIP").string();
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(archive.data()),
             static_cast<std::streamsize>(archive.size()));
  return path;
}

struct CommandResult {
  int exitCode = -1;
  std::vector<uint8_t> output;  // standard output, byte for byte
};

inline CommandResult Run(const std::string& command) {
  CommandResult result;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return result;
  char buffer[65536];
  size_t count;
  while ((count = fread(buffer, 1, sizeof buffer, pipe)) > 0) {
    result.output.insert(result.output.end(), buffer, buffer + count);
  }
  const int status = pclose(pipe);
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

inline std::string AsText(const std::vector<uint8_t>& bytes) {
  return {bytes.begin(), bytes.end()};
}

// `unzip -t`: exit code 0 when every member's data decodes to its CRC and size.
inline CommandResult UnzipTest(const std::string& path) {
  return Run(std::string(kUnzip) + " -t '" + path + "' 2>&1");
}

// `unzip -p`: the member's bytes, unconverted.
inline CommandResult UnzipPrint(const std::string& path, const std::string& member) {
  return Run(std::string(kUnzip) + " -p '" + path + "' '" + member + "'");
}

}  // namespace zip_test
