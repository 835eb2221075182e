// Builds the issue's files from its sources: ART.ZIP from the catalogue and
// the articles, GFX.DAT/GFX.FAT with every resource the reader asks for,
// NFO.COM from its assembler source. The same sources give the same bytes.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace tools::issue {

struct IssueSources {
  std::filesystem::path folder;  // holds catalogue.txt, articles/, nfo/nfo.asm
  std::filesystem::path largeFont = "/usr/share/consolefonts/Uni2-VGA16.psf.gz";
  std::filesystem::path smallFont = "/usr/share/consolefonts/Uni2-VGA8.psf.gz";
};

struct IssueReport {
  std::vector<std::string> lines;  // one a member or resource, for the person building
};

// Writes ART.ZIP, GFX.DAT, GFX.FAT and NFO.COM into `out`, and the pictures
// and sprites as PNG files into `out`/png for people to look at. Throws
// std::runtime_error (or std::invalid_argument from a writer) with a message
// that names what is wrong.
IssueReport BuildIssue(const IssueSources& sources, const std::filesystem::path& out);

}  // namespace tools::issue
