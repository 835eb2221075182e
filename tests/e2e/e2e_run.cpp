#include "tests/e2e/e2e_run.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "tests/e2e/test_issue.h"
#include "tests/support/test_files.h"
#include "tools/gfx/file_bytes.h"

namespace e2e {

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string Repeat(const std::string& lines, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += lines;
  return text;
}

RunResult RunScript(const std::string& script, RunOptions options) {
  RunResult result;
  result.folder = std::make_shared<const test_support::TempFolder>("quintaro-e2e");
  const test_support::TempFolder& folder = *result.folder;
  std::filesystem::path issue = options.issue;
  if (issue.empty()) {
    issue = folder / "issue";
    BuildTestIssue(issue, options.nfo);
    if (!options.nfoCode.empty()) tools::WriteFileBytes(issue / "NFO.COM", options.nfoCode);
  }
  folder.Write("script.txt", script);
  result.out = folder / "out";
  const std::string command = std::string("'") + QUINTARO_HEADLESS + "' --script '" +
                              (folder / "script.txt").string() + "' --out '" + result.out.string() +
                              "' " + (options.mouse ? "" : "--no-mouse ") + "'" + issue.string() +
                              "'";
  EXPECT_EQ(std::system(command.c_str()), 0) << command;

  result.exit = test_support::ReadFileText(result.out / "exit.txt");
  while (!result.exit.empty() && (result.exit.back() == '\n' || result.exit.back() == '\r')) {
    result.exit.pop_back();
  }
  result.console = test_support::ReadFileText(result.out / "console.txt");
  result.printer = test_support::ReadFileText(result.out / "printer.bin");
  result.runs = test_support::ReadFileText(result.out / "runs.txt");
  result.locks = SplitLines(test_support::ReadFileText(result.out / "locks.txt"));
  result.framesText = test_support::ReadFileText(result.out / "frames.txt");
  for (const std::string& line : SplitLines(result.framesText)) {
    const std::size_t blank = line.find(' ');
    result.frames[line.substr(0, blank)] = line.substr(blank + 1);
  }
  return result;
}

}  // namespace e2e
