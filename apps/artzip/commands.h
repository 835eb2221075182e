// The four commands of artzip over an archive that the caller opened: list,
// test, extract to files, print to standard output. Members of the early
// methods are read with the reader's own walker and decoders, imploded and
// deflated ones with artzip's own.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>

#include "apps/artzip/member_target.h"

namespace artzip {

enum class Command { List, Test, Extract, Print };

// As the man page documents them.
enum ExitCode : int {
  kExitOk = 0,
  kExitDamagedMembers = 1,   // some members damaged or not unpacked
  kExitArchiveUnusable = 2,  // the archive cannot be opened or walked
  kExitUsage = 3,
};

struct Options {
  Command command = Command::List;
  std::string displayName;                // as the user gave it, for messages
  std::string pattern;                    // empty: every member
  std::filesystem::path directory = ".";  // absolute, for Extract
  bool quiet = false;                     // only damage and the summary are reported
  ExtractRules rules;                     // for Extract
};

// The exit code, for `archive`: the host file the person named, opened,
// which the run takes over. A damaged archive ends the emulated program instead
// (platform::ProgramHalt), which the caller catches.
int Run(const Options& options, std::FILE* archive);

// Copies what the emulated console got since the last call to standard error,
// unless the run is quiet and `evenWhenQuiet` is not set.
void ForwardConsole(bool evenWhenQuiet = false);

}  // namespace artzip
