// artzip run as a person runs it, in the test's working folder: its exit code
// and what it printed. The archive tests' build names the program (ARTZIP_PATH).
#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "tests/support/test_files.h"

namespace archive_test {

struct ArtzipRun {
  int exitCode;
  std::string out;
  std::string err;
};

// `limits`: shell commands run before artzip, such as a ulimit.
inline ArtzipRun RunArtzip(const std::string& arguments, const std::string& limits = {}) {
  const std::string command =
      limits + std::string(ARTZIP_PATH) + " " + arguments + " >out.txt 2>err.txt";
  const int status = std::system(command.c_str());
  return {WEXITSTATUS(status), test_support::ReadFileText("out.txt"),
          test_support::ReadFileText("err.txt")};
}

}  // namespace archive_test
