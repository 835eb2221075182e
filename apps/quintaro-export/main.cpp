// quintaro-export: an issue as plain text, HTML pages and PNG pictures, laid
// out and unpacked by the reader's own code. See docs/edition.md.
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "apps/quintaro-export/export_issue.h"
#include "apps/quintaro-export/pc_session.h"
#include "issue_archive/issue_archive.h"

namespace {

constexpr const char* kUsage =
    "usage: quintaro-export [--format txt|html|both] ISSUE_DIR|ISSUE.ZIP OUT_DIR\n"
    "Writes every article of the issue in ISSUE_DIR or in its archive ISSUE.ZIP (ART.ZIP,\n"
    "GFX.DAT, GFX.FAT) to OUT_DIR:\n"
    "NN-NAME.txt and NN-NAME.html for text articles, NN-NAME.png and .html for pictures,\n"
    "index.html, index.txt, title.png, closing.png and style.css. Default format: both.\n"
    "Exit status: 0 all exported, 1 some article unavailable, 2 the issue or OUT_DIR unusable.\n";

struct Options {
  edition::Format format = edition::Format::Both;
  std::filesystem::path issue;
  std::filesystem::path out;
};

std::optional<edition::Format> ParseFormat(std::string_view word) {
  if (word == "txt") return edition::Format::Text;
  if (word == "html") return edition::Format::Html;
  if (word == "both") return edition::Format::Both;
  return std::nullopt;
}

std::optional<Options> ParseArguments(int argc, char** argv) {
  Options options;
  int folders = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string_view word = argv[i];
    if (word == "--format" && i + 1 < argc) {
      const std::optional<edition::Format> format = ParseFormat(argv[++i]);
      if (!format) return std::nullopt;
      options.format = *format;
    } else if (!word.starts_with("--") && folders < 2) {
      (folders++ == 0 ? options.issue : options.out) = word;
    } else {
      return std::nullopt;
    }
  }
  if (folders != 2) return std::nullopt;
  return options;
}

}  // namespace

int main(int argc, char** argv) {
  const std::optional<Options> options = ParseArguments(argc, argv);
  if (!options) {
    std::fputs(kUsage, stderr);
    return edition::kExitCannotExport;
  }
  // The emulated PC opens the issue's files by bare name in its current
  // directory: the issue's folder becomes the host's current one, or the
  // archive's files are held in memory.
  const std::filesystem::path out = std::filesystem::absolute(options->out);
  const issue_archive::ArchiveOpening opening = issue_archive::OpenIssue(options->issue);
  for (const std::string& line : opening.messages)
    std::fprintf(stderr, "quintaro-export: %s\n", line.c_str());
  if (!opening.opened) return edition::kExitCannotExport;
  edition::PowerOnForExport();
  return edition::ExportIssue(out, options->format);
}
