#include "platform/dos_names.h"

#include <gtest/gtest.h>

#include <string>

namespace platform {
namespace {

struct ExpandCase {
  std::string name;
  std::string full;
};

TEST(ExpandPath, Cases) {
  const ExpandCase cases[] = {
      {"GFX.DAT", "C:\\QUINTARO\\GFX.DAT"},
      {"credits.txt", "C:\\QUINTARO\\CREDITS.TXT"},
      {"", "C:\\QUINTARO\\"},
      {"SUB\\", "C:\\QUINTARO\\SUB\\"},
      {"\\ART.ZIP", "C:\\ART.ZIP"},
      {"c:art.zip", "C:\\QUINTARO\\ART.ZIP"},
      {"c:", "C:\\QUINTARO\\"},
      {"C:\\", "C:\\"},
      // Other drives have nothing on them: their current directory is the root.
      {"d:x.txt", "D:\\X.TXT"},
      {"D:", "D:\\"},
      {"D:\\A\\B", "D:\\A\\B"},
      {".", "C:\\QUINTARO"},
      {".\\X", "C:\\QUINTARO\\X"},
      {"SUB\\.\\", "C:\\QUINTARO\\SUB\\"},
      {"..", "C:\\"},
      {"..\\", "C:\\"},
      {"..\\X", "C:\\X"},
      {"SUB\\..\\X", "C:\\QUINTARO\\X"},
      {"..\\..\\..\\X", "C:\\X"},  // never above the root
      {"\\..\\X", "C:\\X"},
      {"C:\\..", "C:\\"},
      {"...\\X", "C:\\QUINTARO\\...\\X"},
      {"text/credits.txt", "C:\\QUINTARO\\TEXT/CREDITS.TXT"},  // "/" is an ordinary character
      {"caf\x82.txt", "C:\\QUINTARO\\CAF\x82.TXT"},            // only a to z change case
      {"1:", "C:\\QUINTARO\\1:\\"},                            // not a drive, but it ends in ":"
  };
  for (const ExpandCase& c : cases) {
    EXPECT_EQ(ExpandPath(c.name).view(), c.full) << '"' << c.name << '"';
  }
}

TEST(ExpandPath, KeepsTheFirst255Characters) {
  const std::string name(300, 'a');
  const String255 full = ExpandPath(name);
  EXPECT_EQ(full.size(), 255u);
  EXPECT_EQ(full.view(), ("C:\\QUINTARO\\" + std::string(300, 'A')).substr(0, 255));
}

struct SplitCase {
  std::string path;
  std::string directory;
  std::string name;
  std::string extension;
};

TEST(SplitPath, Cases) {
  const SplitCase cases[] = {
      {"C:\\QUINTARO\\CREDITS.TXT", "C:\\QUINTARO\\", "CREDITS", ".TXT"},
      {"C:\\QUINTARO\\CREDITS", "C:\\QUINTARO\\", "CREDITS", ""},
      {"C:\\QUINTARO\\LONGFILENAME.TXT", "C:\\QUINTARO\\", "LONGFILE", ".TXT"},
      {"C:\\QUINTARO\\INDEX.HTML", "C:\\QUINTARO\\", "INDEX", ".HTM"},
      {"C:\\QUINTARO\\A.B.C", "C:\\QUINTARO\\", "A", ".B.C"},  // the first dot starts it
      {"C:\\QUINTARO\\TEXT/CREDITS.TXT", "C:\\QUINTARO\\", "TEXT/CRE", ".TXT"},
      {"C:\\QUINTARO\\SUB.DIR\\FILE", "C:\\QUINTARO\\SUB.DIR\\", "FILE", ""},
      {"C:\\QUINTARO\\", "C:\\QUINTARO\\", "", ""},
      {"C:README.TXT", "C:", "README", ".TXT"},
      {"README.TXT", "", "README", ".TXT"},
      {".PROFILE", "", "", ".PRO"},
  };
  for (const SplitCase& c : cases) {
    const PathParts parts = SplitPath(c.path);
    EXPECT_EQ(parts.directory.view(), c.directory) << c.path;
    EXPECT_EQ(parts.name.view(), c.name) << c.path;
    EXPECT_EQ(parts.extension.view(), c.extension) << c.path;
  }
}

TEST(SplitPath, DirectoryKeepsIts67FirstCharacters) {
  const std::string directory = "C:\\" + std::string(70, 'D') + "\\";
  const PathParts parts = SplitPath(directory + "NAME.EXT");
  EXPECT_EQ(parts.directory.view(), directory.substr(0, 67));
  EXPECT_EQ(parts.name.view(), "NAME");
  EXPECT_EQ(parts.extension.view(), ".EXT");
}

// Names that differ only in case, or beyond the eighth character of the name
// and the third of the extension, come out the same; a directory does not.
TEST(ExpandAndSplit, CompareAsDosDoes) {
  const auto parts = [](std::string_view name) {
    const PathParts p = SplitPath(ExpandPath(name));
    return std::string(p.directory.view()) + "|" + std::string(p.name.view()) + "|" +
           std::string(p.extension.view());
  };
  EXPECT_EQ(parts("credits.txt"), parts("CREDITS.TXT"));
  EXPECT_EQ(parts("LONGFILENAME.TXT"), parts("LONGFILEXYZ.TXTX"));
  EXPECT_NE(parts("CREDITS.TXT"), parts("CREDITS"));
  EXPECT_NE(parts("CREDITS.TXT"), parts("TEXT\\CREDITS.TXT"));
  EXPECT_NE(parts("CREDITS.TXT"), parts("TEXT/CREDITS.TXT"));
}

}  // namespace
}  // namespace platform
