// artzip: lists, tests and unpacks ZIP archives of the early methods (stored,
// shrunk, reduced) with the reader's own walker and decoders.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string_view>

#include "apps/artzip/commands.h"
#include "platform/pc.h"
#include "platform/program.h"

namespace {

constexpr int kUsageOrArchiveError = 2;

constexpr const char* kUsage =
    "usage: artzip l ARCHIVE                       list the members\n"
    "       artzip t ARCHIVE                       unpack every member, check size and CRC-32\n"
    "       artzip x ARCHIVE [PATTERN] [-d DIR]    extract members (all, or those matching) into DIR\n"
    "       artzip p ARCHIVE PATTERN               write matching members to standard output\n"
    "PATTERN is a DOS file name, * and ? allowed, case ignored (\"*.TXT\", \"NEWS.*\").\n";

std::optional<artzip::Command> ParseCommand(std::string_view word) {
  if (word == "l") return artzip::Command::List;
  if (word == "t") return artzip::Command::Test;
  if (word == "x") return artzip::Command::Extract;
  if (word == "p") return artzip::Command::Print;
  return std::nullopt;
}

std::optional<artzip::Options> ParseArguments(int argc, char** argv) {
  if (argc < 3) return std::nullopt;
  const std::optional<artzip::Command> command = ParseCommand(argv[1]);
  if (!command) return std::nullopt;
  artzip::Options options;
  options.command = *command;
  options.displayName = argv[2];
  bool patternGiven = false;
  for (int i = 3; i < argc; ++i) {
    const std::string_view word = argv[i];
    if (word == "-d" && options.command == artzip::Command::Extract && i + 1 < argc) {
      options.directory = argv[++i];
    } else if (!patternGiven && (options.command == artzip::Command::Extract || options.command == artzip::Command::Print)) {
      options.pattern = word;
      patternGiven = true;
    } else {
      return std::nullopt;
    }
  }
  if (options.command == artzip::Command::Print && !patternGiven) return std::nullopt;
  return options;
}

}  // namespace

int main(int argc, char** argv) {
  std::optional<artzip::Options> options = ParseArguments(argc, argv);
  if (!options) {
    std::fputs(kUsage, stderr);
    return kUsageOrArchiveError;
  }

  const std::filesystem::path archive = std::filesystem::absolute(options->displayName);
  if (std::filesystem::is_directory(archive) || !std::ifstream(archive, std::ios::binary)) {
    std::fprintf(stderr, "artzip: cannot open %s: %s\n", options->displayName.c_str(),
                 std::filesystem::is_directory(archive) ? "is a directory" : std::strerror(errno));
    return kUsageOrArchiveError;
  }
  // The emulated PC opens files by bare name in its current directory, which
  // is the host's: the archive's directory becomes the current one.
  options->directory = std::filesystem::absolute(options->directory);
  options->archiveName = archive.filename().string();
  if (chdir(archive.parent_path().c_str()) != 0) {
    std::fprintf(stderr, "artzip: cannot enter %s: %s\n", archive.parent_path().c_str(), std::strerror(errno));
    return kUsageOrArchiveError;
  }

  platform::PowerOn({.mousePresent = false});
  try {
    return artzip::Run(*options);
  } catch (const platform::ProgramHalt& halt) {
    artzip::ForwardConsole();
    if (halt.exitCode == 0) {
      std::fprintf(stderr, "artzip: %s: damaged archive, stopped\n", options->displayName.c_str());
    } else {
      std::fprintf(stderr, "artzip: %s: cannot be read (run-time error %d)\n", options->displayName.c_str(),
                   halt.exitCode);
    }
    return kUsageOrArchiveError;
  }
}
