// mkissue on sources from a contributor: a catalogue that names a file outside
// articles/ must not publish it, and the ZIP writer itself never writes a
// member name that would unpack outside the reader's folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "tests/support/test_files.h"
#include "tools/issue/catalogue_file.h"
#include "tools/issue/issue_builder.h"
#include "tools/zip/zip_writer.h"

namespace {

struct HostileName {
  const char* what;
  std::string name;
  std::string shown;  // as the message repeats it
  friend void PrintTo(const HostileName& c, std::ostream* out) { *out << c.what; }
};

std::string CaseName(const ::testing::TestParamInfo<HostileName>& info) { return info.param.what; }

const auto kHostileNames = ::testing::Values(
    HostileName{"AbsolutePath", "/etc/passwd", "/etc/passwd"},
    HostileName{"ClimbsOut", "../../secret.txt", "../../secret.txt"},
    HostileName{"Parent", "..", ".."}, HostileName{"Folder", "sub/a.txt", "sub/a.txt"},
    HostileName{"DosFolder", "sub\\a.txt", "sub\\a.txt"},
    HostileName{"Drive", "C:A.TXT", "C:A.TXT"},
    HostileName{"EscapeCodes",
                "\x1b]0;OWNED\a/\xc2\x9b"
                "2J",
                "^[]0;OWNED^G/<U+009B>2J"});

class CatalogueNameTest : public ::testing::TestWithParam<HostileName> {};

TEST_P(CatalogueNameTest, IsRefusedWithItsLineAndNothingIsPublished) {
  const HostileName& c = GetParam();
  test_support::TempFolder folder;
  folder.Write("secret.txt", "the editor's own\n|\n");
  folder.Write("sources/articles/a.txt", "hello\n|\n");
  folder.Write("sources/catalogue.txt", "1\ttext\tA\ta.txt\n2\ttext\tB\t" + c.name + "\n");
  try {
    tools::issue::BuildIssue({.folder = folder / "sources"}, folder / "out");
    FAIL() << "built";
  } catch (const std::runtime_error& error) {
    EXPECT_EQ(std::string(error.what()),
              (folder / "sources" / "catalogue.txt").string() +
                  ":2: the file name must be a plain 8.3 name of articles/, not \"" + c.shown +
                  "\"");
  }
  EXPECT_FALSE(std::filesystem::exists(folder / "out" / "ART.ZIP"));
}

INSTANTIATE_TEST_SUITE_P(Strangers, CatalogueNameTest, kHostileNames, CaseName);

TEST(CatalogueNamesTest, OnlyEightDotThreeNamesPass) {
  for (const char* name : {"LONGNAME9.TXT", "A.TEXT", ".TXT", "A.", "A.B.C", "SP ACE.TXT"}) {
    test_support::TempFolder folder;
    folder.Write("catalogue.txt", std::string("1\ttext\tT\t") + name + "\n");
    EXPECT_THROW(tools::issue::ReadCatalogue(folder / "catalogue.txt"), std::runtime_error) << name;
  }
  test_support::TempFolder folder;
  folder.Write("catalogue.txt",
               "1\ttext\tT\tstop-rip.txt\n2\tpicture\tP\tAD_~(#).VGA\n3\ttext\tT\tREADME\n");
  EXPECT_EQ(tools::issue::ReadCatalogue(folder / "catalogue.txt").size(), 3u);
}

class ZipMemberNameTest : public ::testing::TestWithParam<HostileName> {};

TEST_P(ZipMemberNameTest, IsRefusedUnlessAFixtureAsksForIt) {
  const HostileName& c = GetParam();
  try {
    tools::WriteZip({{.name = c.name, .data = {'x'}}});
    FAIL() << "written";
  } catch (const std::invalid_argument& error) {
    EXPECT_EQ(std::string(error.what()),
              "a member name must be a plain file name, not \"" + c.shown + "\"");
  }
  EXPECT_NO_THROW(tools::WriteZip({{.name = c.name, .data = {'x'}, .pathName = true}}));
}

INSTANTIATE_TEST_SUITE_P(Strangers, ZipMemberNameTest, kHostileNames, CaseName);

}  // namespace
