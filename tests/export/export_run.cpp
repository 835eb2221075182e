#include "tests/export/export_run.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <vector>

#include "tests/support/test_files.h"

namespace export_test {

namespace {

std::string Quoted(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

// Runs a command with its standard error going to `errors`; the exit code.
int Run(const std::string& command, const std::filesystem::path& errors) {
  const int status = std::system((command + " 2>" + Quoted(errors)).c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

ExportResult RunExportWith(const std::string& arguments, const std::filesystem::path& work) {
  const std::filesystem::path errors = work / "export-errors.txt";
  ExportResult result;
  result.exitCode = Run(Quoted(QUINTARO_EXPORT) + " " + arguments, errors);
  result.errors = test_support::ReadFileText(errors);
  std::filesystem::remove(errors);
  return result;
}

ExportResult RunExport(const std::filesystem::path& issue, const std::filesystem::path& out,
                       const std::string& args) {
  return RunExportWith(args + " " + Quoted(issue) + " " + Quoted(out), out.parent_path());
}

void RunHeadless(const std::filesystem::path& issue, const std::string& script,
                 const std::filesystem::path& out) {
  std::filesystem::create_directories(out);
  const std::filesystem::path scriptFile = out / "script.txt";
  std::ofstream(scriptFile) << script;
  const std::string command = Quoted(QUINTARO_HEADLESS) + " --no-mouse --script " +
                              Quoted(scriptFile) + " --out " + Quoted(out) + " " + Quoted(issue);
  ASSERT_EQ(Run(command, out / "headless-errors.txt"), 0) << command;
}

std::string CheckEdition(const std::filesystem::path& edition) {
  const std::filesystem::path report = edition.parent_path() / "check-report.txt";
  const int code = Run(Quoted(QUINTARO_PYTHON) + " " + Quoted(QUINTARO_EDITION_CHECKER) + " " +
                           Quoted(edition) + " >" + Quoted(report),
                       report.string() + ".errors");
  const std::string text =
      test_support::ReadFileText(report) + test_support::ReadFileText(report.string() + ".errors");
  return code == 0 ? std::string() : "checker exit " + std::to_string(code) + "\n" + text;
}

std::string PageTexts(const std::filesystem::path& page) {
  const std::filesystem::path texts = page.string() + ".texts";
  Run(Quoted(QUINTARO_PYTHON) + " " + Quoted(QUINTARO_PAGE_TEXTS) + " " + Quoted(page) + " >" +
          Quoted(texts),
      texts.string() + ".errors");
  return test_support::ReadFileText(texts) + test_support::ReadFileText(texts.string() + ".errors");
}

std::string FolderListing(const std::filesystem::path& folder) {
  std::vector<std::string> entries;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    std::string line = std::filesystem::relative(entry.path(), folder).string();
    if (entry.is_regular_file()) line += " " + std::to_string(entry.file_size());
    entries.push_back(line);
  }
  std::sort(entries.begin(), entries.end());
  std::string listing;
  for (const std::string& line : entries) listing += line + "\n";
  return listing;
}

}  // namespace export_test
