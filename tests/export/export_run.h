// Runs the real quintaro-export (and, for comparisons, quintaro-headless) as a
// person would, and reads back what they wrote.
#pragma once

#include <filesystem>
#include <string>

namespace export_test {

struct ExportResult {
  int exitCode = -1;
  std::string errors;  // standard error
};

// quintaro-export [ARGS] ISSUE OUT, standard error kept. `args` are put in
// front of the two folders as they are ("--format txt").
ExportResult RunExport(const std::filesystem::path& issue, const std::filesystem::path& out,
                       const std::string& args = {});

// The same with a command line of the test's own (for usage errors).
ExportResult RunExportWith(const std::string& arguments, const std::filesystem::path& work);

// quintaro-headless --no-mouse on `issue` with `script`; the captures go to `out`.
void RunHeadless(const std::filesystem::path& issue, const std::string& script,
                 const std::filesystem::path& out);

// Checks an edition folder with the HTML checker (parses every page, follows
// every link); empty when it finds nothing wrong, else its report.
std::string CheckEdition(const std::filesystem::path& edition);

// What an HTML5 parser reads of a page's text (page_texts.py): "kind: text"
// lines for its title, headings, links, marked spans, preformatted blocks and
// pictures' alternative texts, or "parse error: ..." when it does not parse
// without one.
std::string PageTexts(const std::filesystem::path& page);

// The folder's files, relative, sorted, each with its size: "a.txt 12".
std::string FolderListing(const std::filesystem::path& folder);

}  // namespace export_test
