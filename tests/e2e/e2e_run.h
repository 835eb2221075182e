// One run of quintaro-headless on the test issue, and what it captured.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/test_files.h"

namespace e2e {

struct RunResult {
  std::string exit;                           // exit.txt without its line end
  std::string console;                        // console.txt
  std::string printer;                        // printer.bin
  std::string runs;                           // runs.txt
  std::vector<std::string> locks;             // locks.txt lines
  std::map<std::string, std::string> frames;  // shot name -> hash
  std::string framesText;                     // frames.txt as written
  std::filesystem::path out;                  // where the PNGs are
  // The run's folder: the issue, the script and the captures, removed when the
  // last copy of the result goes.
  std::shared_ptr<const test_support::TempFolder> folder;
};

struct RunOptions {
  bool mouse = true;
  bool nfo = true;
  std::vector<std::uint8_t> nfoCode;  // NFO.COM's bytes when not the test issue's own
  std::filesystem::path issue;        // an issue to run instead of the test issue
};

// Builds the test issue in a folder of its own (or takes `options.issue`), runs
// the script there and reads the captures back.
RunResult RunScript(const std::string& script, RunOptions options = {});

// The lines of a text, without their line ends.
std::vector<std::string> SplitLines(const std::string& text);

// Script lines written `times` times over.
std::string Repeat(const std::string& lines, int times);

}  // namespace e2e
