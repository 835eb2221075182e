// The edition against the reader itself: one headless run of the sample issue
// opens every article in menu order, prints each text article and shoots each
// picture; the exported .txt must be the printout's body, and the exported
// pictures the shots.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "apps/quintaro-export/edition_names.h"
#include "platform/code_page_437.h"
#include "shell/catalogue.h"
#include "tests/export/export_run.h"
#include "tests/support/test_files.h"

namespace export_test {
namespace {

const std::string kRule(60, '\xC4');
const std::string kHeader = "  --= QUINTARO =--   Article : ";
const std::string kIndent = "     ";

std::string Utf8(const std::string& cp437) {
  std::string utf8;
  for (const char c : cp437) platform::AppendCodePage437Utf8(static_cast<std::uint8_t>(c), utf8);
  return utf8;
}

std::string Stem(int row) {
  return edition::ArticleStem(row, shell::ArticleCatalogue[row].FileName.view());
}

// Opens every row from the menu in turn: a text article is printed and
// closed, a picture shot and left with a key; then the way out.
std::string TourScript() {
  std::string script = "pause\nshot title\nsync\n";
  for (int row = 1; row <= shell::kArticleCount; ++row) {
    script += "key " + std::string(1, static_cast<char>('A' + (row - 1) % 5)) + "\n";
    if (shell::IsPictureArticle(shell::ArticleCatalogue[row])) {
      script += "shot " + Stem(row) + "\nkey Space\n";
    } else {
      script += "key P\nkey Esc\n";
    }
    if (row % 5 == 0) script += "key M\n";
  }
  return script + "key Esc\npause\nshot closing\n";
}

// The printer's lines, CR LF cut off.
std::vector<std::string> PrinterLines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2) {
    lines.push_back(bytes.substr(start, end - start));
  }
  EXPECT_EQ(start, bytes.size()) << "the printout does not end with CR LF";
  return lines;
}

// Title -> the body of its printout: the lines between the header block and
// the closing rule, indent taken off, translated, each ended by LF.
std::map<std::string, std::string> PrintoutBodies(const std::string& printer) {
  const std::vector<std::string> lines = PrinterLines(printer);
  std::map<std::string, std::string> bodies;
  std::size_t i = 0;
  while (i + 4 <= lines.size()) {
    EXPECT_EQ(lines[i], kRule);
    EXPECT_EQ(lines[i + 1].substr(0, kHeader.size()), kHeader);
    EXPECT_EQ(lines[i + 2], kRule);
    EXPECT_EQ(lines[i + 3], "");
    const std::string title = Utf8(lines[i + 1].substr(kHeader.size()));
    std::string body;
    for (i += 4; i < lines.size() && lines[i] != kRule; ++i) {
      EXPECT_EQ(lines[i].substr(0, kIndent.size()), kIndent) << title;
      body += Utf8(lines[i].substr(kIndent.size())) + "\n";
    }
    ++i;  // the closing rule
    bodies[title] = body;
  }
  return bodies;
}

TEST(EditionVsReader, EveryArticleIsWhatTheReaderPrintsOrShows) {
  const test_support::TempFolder folder("quintaro-export");
  const ExportResult exported = RunExport(QUINTARO_SAMPLE_ISSUE, folder / "edition");
  ASSERT_EQ(exported.exitCode, 0) << exported.errors;
  RunHeadless(QUINTARO_SAMPLE_ISSUE, TourScript(), folder / "reader");

  const std::map<std::string, std::string> printouts =
      PrintoutBodies(test_support::ReadFileText(folder / "reader" / "printer.bin"));
  int texts = 0;
  for (int row = 1; row <= shell::kArticleCount; ++row) {
    const shell::ArticleEntry& entry = shell::ArticleCatalogue[row];
    SCOPED_TRACE("row " + std::to_string(row));
    if (shell::IsPictureArticle(entry)) {
      const std::string shot = test_support::ReadFileText(folder / "reader" / (Stem(row) + ".png"));
      ASSERT_FALSE(shot.empty());
      // The PNG writer puts nothing but the pixels in a file: the same
      // picture is the same bytes.
      EXPECT_TRUE(shot == test_support::ReadFileText(folder / "edition" / (Stem(row) + ".png")))
          << "the picture differs from the reader's shot";
    } else {
      ++texts;
      const auto printout = printouts.find(Utf8(std::string(entry.Title.view())));
      ASSERT_NE(printout, printouts.end());
      EXPECT_EQ(test_support::ReadFileText(folder / "edition" / (Stem(row) + ".txt")),
                printout->second);
    }
  }
  EXPECT_EQ(printouts.size(), static_cast<std::size_t>(texts)) << "one printout per text article";
  for (const char* picture : {"title", "closing"}) {
    EXPECT_TRUE(test_support::ReadFileText(folder / "reader" / (std::string(picture) + ".png")) ==
                test_support::ReadFileText(folder / "edition" / (std::string(picture) + ".png")))
        << picture;
  }
}

}  // namespace
}  // namespace export_test
