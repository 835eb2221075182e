#include "tools/issue/nfo_program.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace tools::issue {

void AssembleNfo(const std::filesystem::path& source, const std::filesystem::path& output) {
  if (!std::filesystem::is_regular_file(source))
    throw std::runtime_error(source.string() + ": missing");
  std::vector<std::string> args = {"nasm", "-f", "bin", "-o", output.string(), source.string()};
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);

  pid_t child = 0;
  const int error = posix_spawnp(&child, "nasm", nullptr, nullptr, argv.data(), environ);
  if (error == ENOENT)
    throw std::runtime_error("nasm is not installed (it comes with the nasm package)");
  if (error != 0)
    throw std::runtime_error(std::string("cannot start nasm: ") + std::strerror(error));
  int status = 0;
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) throw std::runtime_error("lost track of nasm");
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    throw std::runtime_error("nasm failed on " + source.string());
  }
}

}  // namespace tools::issue
