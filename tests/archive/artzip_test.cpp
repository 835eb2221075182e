// artzip as a person runs it: the built program on archives from the writer,
// in a directory other than the current one.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/archive/archive_test_support.h"
#include "tests/tools/zip_test_inputs.h"
#include "tools/zip/zip_writer.h"

namespace archive_test {
namespace {

namespace fs = std::filesystem;

struct ArtzipRun {
  int exitCode;
  std::string out;
  std::string err;
};

class ArtzipTest : public ArchiveTest {
 protected:
  void SetUp() override {
    ArchiveTest::SetUp();
    fs::create_directory("shelf");
    const Bytes text = zip_test::Text(20000, 9);
    text_ = text;
    WriteFile("shelf/OLD.ZIP", tools::WriteZip({{.name = "NEWS.TXT", .data = text, .method = 1},
                                                {.name = "DOCS/READ.ME", .data = text, .method = 4},
                                                {.name = "../ESCAPE.TXT", .data = {'x'}},
                                                {.name = "GONE.TXT", .data = {'?'}, .method = 8, .rawData = Bytes{1}}}));
  }

  static ArtzipRun Artzip(const std::string& arguments) {
    const std::string command = std::string(ARTZIP_PATH) + " " + arguments + " >out.txt 2>err.txt";
    const int status = std::system(command.c_str());
    return {WEXITSTATUS(status), Read("out.txt"), Read("err.txt")};
  }

  static std::string Read(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
  }

  Bytes text_;
};

TEST_F(ArtzipTest, ListsTheMembers) {
  const ArtzipRun run = Artzip("l shelf/OLD.ZIP");
  EXPECT_EQ(run.exitCode, 0);
  for (const char* expected : {"Shrunk", "Reduced:3", "Deflated", "NEWS.TXT", "DOCS/READ.ME", "4 members"}) {
    EXPECT_NE(run.out.find(expected), std::string::npos) << expected << " in\n" << run.out;
  }
}

TEST_F(ArtzipTest, PrintsMatchingMembersAndSendsConsoleLinesToStandardError) {
  const ArtzipRun run = Artzip("p shelf/OLD.ZIP '*.me'");
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.out, std::string(text_.begin(), text_.end()));
  EXPECT_NE(run.err.find("After CleanUp UnReduce "), std::string::npos);
}

TEST_F(ArtzipTest, TestReportsTheMemberItCannotUnpack) {
  const ArtzipRun run = Artzip("t shelf/OLD.ZIP");
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.out.find("OK  NEWS.TXT"), std::string::npos);
  EXPECT_NE(run.out.find("OK  DOCS/READ.ME"), std::string::npos);
  EXPECT_NE(run.err.find("GONE.TXT: Deflated is not supported"), std::string::npos);
}

TEST_F(ArtzipTest, ExtractsBelowTheTargetDirectoryOnly) {
  const ArtzipRun run = Artzip("x shelf/OLD.ZIP -d unpacked/here");
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(Read("unpacked/here/NEWS.TXT"), std::string(text_.begin(), text_.end()));
  EXPECT_EQ(Read("unpacked/here/DOCS/READ.ME"), std::string(text_.begin(), text_.end()));
  EXPECT_FALSE(fs::exists("unpacked/ESCAPE.TXT"));
  EXPECT_NE(run.err.find("../ESCAPE.TXT: name leads outside"), std::string::npos);
}

TEST_F(ArtzipTest, DamageGivesAMessageAndAnExitCode) {
  const Bytes good = tools::WriteZip({{.name = "NEWS.TXT", .data = text_, .method = 1}});
  Bytes archive = good;
  archive[28] = 0x00;  // extra field length 256
  archive[29] = 0x01;
  WriteFile("shelf/BAD.ZIP", archive);
  const ArtzipRun damaged = Artzip("t shelf/BAD.ZIP");
  EXPECT_EQ(damaged.exitCode, 2);
  EXPECT_NE(damaged.err.find("Extra field of compressed file exceeds 255 characters!"), std::string::npos);
  EXPECT_NE(damaged.err.find("damaged archive"), std::string::npos);

  WriteFile("shelf/CUT.ZIP", Bytes(good.begin(), good.begin() + 200));
  EXPECT_EQ(Artzip("t shelf/CUT.ZIP").exitCode, 1) << "a member cut short by the end of the file";
  EXPECT_EQ(Artzip("t shelf/MISSING.ZIP").exitCode, 2);
}

}  // namespace
}  // namespace archive_test
