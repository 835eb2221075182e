// mkissue: builds an issue of the magazine from its sources.
//   mkissue SOURCE_DIR OUT_DIR
// SOURCE_DIR holds catalogue.txt, articles/ and nfo/nfo.asm; OUT_DIR receives
// ART.ZIP, GFX.DAT, GFX.FAT, NFO.COM and png/ with the graphics to look at.
#include <cstdio>
#include <exception>
#include <string_view>

#include "tools/issue/issue_builder.h"

int main(int argc, char** argv) {
  if (argc != 3 || std::string_view(argv[1]).starts_with("-")) {
    std::fputs("usage: mkissue SOURCE_DIR OUT_DIR\n", stderr);
    return 2;
  }
  try {
    const tools::issue::IssueReport report = tools::issue::BuildIssue({.folder = argv[1]}, argv[2]);
    for (const std::string& line : report.lines) std::printf("%s\n", line.c_str());
  } catch (const std::exception& error) {
    std::fprintf(stderr, "mkissue: %s\n", error.what());
    return 1;
  }
  return 0;
}
