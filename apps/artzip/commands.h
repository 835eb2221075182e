// The four commands of artzip over an archive that the emulated PC opens by its
// bare name in the current directory: list, test, extract to files, print to
// standard output. Members are read with the reader's own walker and decoders.
#pragma once

#include <filesystem>
#include <string>

namespace artzip {

enum class Command { List, Test, Extract, Print };

struct Options {
  Command command = Command::List;
  std::string archiveName;               // as the emulated PC opens it
  std::string displayName;               // as the user gave it, for messages
  std::string pattern;                   // empty: every member
  std::filesystem::path directory = ".";  // absolute, for Extract
};

// The exit code: 0 when every member asked for was fine, 1 when some were
// damaged or could not be unpacked. A damaged archive ends the emulated
// program instead (platform::ProgramHalt), which the caller catches.
int Run(const Options& options);

// Copies what the emulated console got since the last call to standard error.
void ForwardConsole();

}  // namespace artzip
