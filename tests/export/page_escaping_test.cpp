// What the edition's pages show of a title, a line or a reason is what the
// issue said, whatever characters HTML gives a meaning: an HTML5 parser reads
// back the same text from the page's title, its headings, link texts and a
// picture's alternative text. The catalogue's own titles have none of them,
// so the edition here is made by hand.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "apps/quintaro-export/edition.h"
#include "apps/quintaro-export/html_pages.h"
#include "tests/export/export_run.h"
#include "tests/support/test_files.h"

namespace export_test {
namespace {

const std::string kTextTitle = "TOM & JERRY'S <SHOW>";
const std::string kPictureTitle = "SAY \"CHEESE\" & <SMILE>";
const std::string kMissingTitle = "Q&A \"LIVE\"";
const std::string kProblem = "member \"A<B>.TXT\" is &amp; damaged";
const std::string kLine = "if a<b && c>\"d\" then &lt; stays";
const std::string kDash = " \xE2\x80\x93 QUINTARO";

edition::Edition Edition() {
  edition::Edition made;
  made.titlePicture.problem = "not in the pack";
  made.closingPicture.problem = "not in the pack";
  made.rows = {{.number = 1, .title = kTextTitle, .stem = "01-tom", .lines = {kLine}},
               {.number = 2, .title = kPictureTitle, .stem = "02-say", .picture = true},
               {.number = 3, .title = kMissingTitle, .stem = "03-qa", .problem = kProblem}};
  return made;
}

std::string TextsOf(const test_support::TempFolder& folder, const std::string& name,
                    const std::string& page) {
  std::ofstream(folder / name) << page;
  return PageTexts(folder / name);
}

TEST(PageEscaping, AnHtml5ParserReadsBackWhatTheIssueSaid) {
  const edition::Edition made = Edition();
  const test_support::TempFolder folder;
  EXPECT_EQ(TextsOf(folder, "index.html", edition::IndexPage(made, false)),
            "title: QUINTARO\nh1: QUINTARO\nh2: Menu page 1\n"
            "a: " +
                kTextTitle + "\na: " + kPictureTitle +
                "\n"
                "span: " +
                kMissingTitle + " (unavailable: " + kProblem + ")\n");
  EXPECT_EQ(TextsOf(folder, "01-tom.html", edition::ArticlePage(made, 0, false)),
            "title: " + kTextTitle + kDash + "\na: Contents\na: " + kPictureTitle +
                "\n"
                "h1: " +
                kTextTitle + "\npre: " + kLine +
                "\n\n"
                "a: Contents\na: " +
                kPictureTitle + "\n");
  EXPECT_EQ(TextsOf(folder, "02-say.html", edition::ArticlePage(made, 1, false)),
            "title: " + kPictureTitle + kDash + "\na: " + kTextTitle +
                "\na: Contents\n"
                "h1: " +
                kPictureTitle + "\nalt: " + kPictureTitle +
                "\n"
                "a: " +
                kTextTitle + "\na: Contents\n");
}

}  // namespace
}  // namespace export_test
