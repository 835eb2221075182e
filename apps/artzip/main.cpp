// artzip: lists, tests and unpacks ZIP archives of the early methods (stored,
// shrunk, reduced, imploded) and deflated ones; the early methods go through
// the reader's own walker and decoders.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <new>
#include <optional>
#include <string_view>

#include "apps/artzip/commands.h"
#include "platform/pc.h"
#include "platform/program.h"

namespace {

constexpr const char* kUsage =
    "usage: artzip [-q] l ARCHIVE                       list the members\n"
    "       artzip [-q] t ARCHIVE                       unpack every member, check size and "
    "CRC-32\n"
    "       artzip [-q] x ARCHIVE [PATTERN] [-d DIR] [-o] [-k]\n"
    "                                                   extract members (all, or those matching) "
    "into DIR\n"
    "       artzip [-q] p ARCHIVE PATTERN               write matching members to standard output\n"
    "       artzip --help | --version\n"
    "PATTERN is a DOS file name, * and ? allowed, case ignored (\"*.TXT\", \"NEWS.*\").\n"
    "-q leaves out the line per member and the decoders' console lines.\n"
    "x never replaces a file unless given -o, and keeps nothing of a damaged member\n"
    "unless given -k (its bytes as NAME.damaged).\n"
    "Exit codes: 0 all good, 1 some members damaged or not unpacked, 2 the archive\n"
    "cannot be opened or walked, 3 bad usage.\n";

std::optional<artzip::Command> ParseCommand(std::string_view word) {
  if (word == "l") return artzip::Command::List;
  if (word == "t") return artzip::Command::Test;
  if (word == "x") return artzip::Command::Extract;
  if (word == "p") return artzip::Command::Print;
  return std::nullopt;
}

std::optional<artzip::Options> ParseArguments(int argc, char** argv) {
  artzip::Options options;
  int first = 1;
  if (first < argc && std::string_view(argv[first]) == "-q") {
    options.quiet = true;
    ++first;
  }
  if (argc - first < 2) return std::nullopt;
  const std::optional<artzip::Command> command = ParseCommand(argv[first]);
  if (!command) return std::nullopt;
  options.command = *command;
  options.displayName = argv[first + 1];
  bool patternGiven = false;
  for (int i = first + 2; i < argc; ++i) {
    const std::string_view word = argv[i];
    if (word == "-d" && options.command == artzip::Command::Extract && i + 1 < argc) {
      options.directory = argv[++i];
    } else if (word == "-q") {
      options.quiet = true;
    } else if ((word == "-o" || word == "-k") && options.command == artzip::Command::Extract) {
      (word == "-o" ? options.rules.overwrite : options.rules.keepDamaged) = true;
    } else if (!patternGiven && (options.command == artzip::Command::Extract ||
                                 options.command == artzip::Command::Print)) {
      options.pattern = word;
      patternGiven = true;
    } else {
      return std::nullopt;
    }
  }
  if (options.command == artzip::Command::Print && !patternGiven) return std::nullopt;
  return options;
}

// The archive as the person named it, opened on the host: never through the
// emulated PC's DOS names, which would change its case, take "\\" and "C:"
// and cut it. Only a regular file: a pipe or a device would never end. Null,
// with the message given, when it cannot be.
std::FILE* OpenArchive(const std::string& name) {
  const int fd = open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  struct stat status {};
  const char* why = nullptr;
  if (fd < 0) {
    why = std::strerror(errno);
  } else if (fstat(fd, &status) != 0) {
    why = std::strerror(errno);
  } else if (S_ISDIR(status.st_mode)) {
    why = "is a directory";
  } else if (!S_ISREG(status.st_mode)) {
    why = "not a regular file";
  }
  std::FILE* file = why == nullptr ? fdopen(fd, "rb") : nullptr;
  if (file == nullptr) {
    if (why == nullptr) why = std::strerror(errno);
    if (fd >= 0) close(fd);
    std::fprintf(stderr, "artzip: cannot open %s: %s\n", name.c_str(), why);
  }
  return file;
}

int RunOnArchive(artzip::Options& options) {
  std::FILE* archive = OpenArchive(options.displayName);
  if (archive == nullptr) return artzip::kExitArchiveUnusable;
  options.directory = std::filesystem::absolute(options.directory);

  platform::PowerOn({.mousePresent = false});
  try {
    return artzip::Run(options, archive);
  } catch (const platform::ProgramHalt& halt) {
    artzip::ForwardConsole(/*evenWhenQuiet=*/true);
    if (halt.exitCode == 0) {
      std::fprintf(stderr, "artzip: %s: damaged archive, stopped\n", options.displayName.c_str());
    } else {
      std::fprintf(stderr, "artzip: %s: cannot be read (run-time error %d)\n",
                   options.displayName.c_str(), halt.exitCode);
    }
    return artzip::kExitArchiveUnusable;
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::string_view(argv[1]) == "--help") {
    std::fputs(kUsage, stdout);
    return artzip::kExitOk;
  }
  if (argc == 2 && std::string_view(argv[1]) == "--version") {
    std::printf("artzip %s\n", ARTZIP_VERSION);
    return artzip::kExitOk;
  }
  std::optional<artzip::Options> options = ParseArguments(argc, argv);
  if (!options) {
    std::fputs(kUsage, stderr);
    return artzip::kExitUsage;
  }
  // Nothing in artzip sizes memory by what an archive states; this is the last
  // guard should the machine still run out.
  try {
    return RunOnArchive(*options);
  } catch (const std::bad_alloc&) {
    std::fflush(stdout);
    std::fprintf(stderr, "artzip: %s: out of memory\n", options->displayName.c_str());
    return artzip::kExitArchiveUnusable;
  }
}
