#include "host/sdl/program_runner.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

extern char** environ;

namespace host::sdl {

std::filesystem::path FindOnPath(std::string_view name, std::string_view pathList) {
  while (!pathList.empty()) {
    const std::size_t colon = pathList.find(':');
    const std::string_view folder = pathList.substr(0, colon);
    pathList = colon == std::string_view::npos ? std::string_view{} : pathList.substr(colon + 1);
    // An empty entry means the current directory, which is the issue's: a file
    // there must not pose as an installed program.
    if (folder.empty() || folder[0] != '/') continue;
    const std::filesystem::path candidate = std::filesystem::path(folder) / name;
    std::error_code error;
    if (std::filesystem::is_regular_file(candidate, error) &&
        access(candidate.c_str(), X_OK) == 0) {
      return candidate;
    }
  }
  return {};
}

std::vector<std::string> DosboxArguments(const std::filesystem::path& dosbox,
                                         const std::filesystem::path& program) {
  return {dosbox.string(), std::filesystem::absolute(program).string(), "-exit"};
}

int RunAndWait(const std::vector<std::string>& arguments) {
  if (arguments.empty()) return -1;
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  pid_t child = 0;
  if (posix_spawn(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
  int status = 0;
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace host::sdl
