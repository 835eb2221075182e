#include "shell/printing.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/dos_files.h"
#include "platform/printer.h"
#include "shell/catalogue.h"
#include "shell/layout.h"
#include "tests/support/fake_host.h"

namespace {

const std::string kRule = std::string(60, '\xC4') + "\r\n";

class Printing : public ::testing::Test {
 protected:
  void SetUp() override {
    fake_host::Reset();
    platform::OpenPrinter();
    shell::Catalogue.CurrentArticle = 12;  // "MORE ON CREATIVITY", 18 characters
    const std::string text = "first line\nxy\n\tlast|";
    std::copy(text.begin(), text.end(), shell::ArticleText.Buffer.begin());
    shell::LayOutArticle();
  }
  std::string Printed() const {
    return {fake_host::Host.printed.begin(), fake_host::Host.printed.end()};
  }
};

TEST_F(Printing, WritesTheHeaderTheLinesAndTheClosingRule) {
  shell::PrintArticle();
  const std::string expected = kRule + "  --= QUINTARO =--   Article : MORE ON CREATIVITY\r\n" +
                               kRule + "\r\n" + "     first line\r\n" + "     " +
                               std::string(40, ' ') + "\r\n" + "             last\r\n" + kRule;
  EXPECT_EQ(Printed(), expected);
  // n lines give n + 5 printed lines; the header of an 18-character title is 49.
  EXPECT_EQ(std::count(expected.begin(), expected.end(), '\n'), shell::ArticleText.LineCount + 5);
  EXPECT_EQ(std::string("  --= QUINTARO =--   Article : MORE ON CREATIVITY").size(), 49u);
}

TEST_F(Printing, TheSameArticleTwiceSendsTheSameBytesTwice) {
  shell::PrintArticle();
  const std::string once = Printed();
  shell::PrintArticle();
  EXPECT_EQ(Printed(), once + once);
}

struct FailureCase {
  const char* what;
  std::int64_t writesThatSucceed;
  int linesSent;  // complete printed lines
  friend void PrintTo(const FailureCase& c, std::ostream* out) { *out << c.what; }
};

class PrinterFailure : public Printing, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(PrinterFailure, StopsAtTheFirstFailedWriteAndLeavesNoErrorBehind) {
  const FailureCase& c = GetParam();
  fake_host::Host.printerWritesLeft = c.writesThatSucceed;
  shell::PrintArticle();
  const std::string printed = Printed();
  EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), c.linesSent) << c.what;
  EXPECT_EQ(platform::IoResult(), 0) << c.what << ": the error was fetched by the printing";
  // A file operation afterwards is not affected.
  platform::DosFile missing;
  platform::OpenFile(missing, "NOSUCH.DAT");
  EXPECT_EQ(platform::IoResult(), platform::kErrorFileNotFound);
}

INSTANTIATE_TEST_SUITE_P(Failures, PrinterFailure,
                         ::testing::Values(FailureCase{"the very first write", 0, 0},
                                           FailureCase{"in the middle of the article", 5, 5},
                                           FailureCase{"at the closing rule", 7, 7}));

}  // namespace
