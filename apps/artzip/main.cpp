// artzip: lists, tests and unpacks ZIP archives of the early methods (stored,
// shrunk, reduced, imploded) and deflated ones; the early methods go through
// the reader's own walker and decoders.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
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

int RunOnArchive(artzip::Options& options) {
  const std::filesystem::path archive = std::filesystem::absolute(options.displayName);
  // Only a regular file: a pipe or a device would block the open or never end.
  std::error_code error;
  const auto type = std::filesystem::status(archive, error).type();
  if (type != std::filesystem::file_type::regular || !std::ifstream(archive, std::ios::binary)) {
    const bool missing = error || type == std::filesystem::file_type::not_found;
    std::fprintf(stderr, "artzip: cannot open %s: %s\n", options.displayName.c_str(),
                 type == std::filesystem::file_type::directory ? "is a directory"
                 : missing                                     ? std::strerror(ENOENT)
                 : type != std::filesystem::file_type::regular ? "not a regular file"
                                                               : std::strerror(errno));
    return artzip::kExitArchiveUnusable;
  }
  // The emulated PC opens files by bare name in its current directory, which
  // is the host's: the archive's directory becomes the current one.
  options.directory = std::filesystem::absolute(options.directory);
  options.archiveName = archive.filename().string();
  if (chdir(archive.parent_path().c_str()) != 0) {
    std::fprintf(stderr, "artzip: cannot enter %s: %s\n", archive.parent_path().c_str(),
                 std::strerror(errno));
    return artzip::kExitArchiveUnusable;
  }

  platform::PowerOn({.mousePresent = false});
  try {
    return artzip::Run(options);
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
