// The sample issue as mkissue builds it: everything the reader asks for is
// there, fits where the reader puts it, and comes out the same every time.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <set>

#include "platform/ascii_case.h"
#include "tests/issue/built_issue.h"
#include "tests/support/test_files.h"
#include "tools/gfx/file_bytes.h"
#include "tools/issue/issue_builder.h"

namespace issue_test {
namespace {

constexpr std::array<const char*, 4> kIssueFiles = {"ART.ZIP", "GFX.DAT", "GFX.FAT", "NFO.COM"};

std::vector<tools::issue::CatalogueRow> Catalogue() {
  return tools::issue::ReadCatalogue(SourceFolder() / "catalogue.txt");
}

TEST(SampleIssueTest, ComesOutTheSameOnEveryBuild) {
  const test_support::TempFolder again("quintaro-issue-again");
  tools::issue::BuildIssue({.folder = SourceFolder()}, again.path());
  for (const char* file : kIssueFiles) {
    EXPECT_EQ(tools::ReadFileBytes(BuiltIssue() / file), tools::ReadFileBytes(again / file))
        << file;
  }
}

TEST(SampleIssueTest, PackHoldsEveryResourceTheReaderAsksFor) {
  const std::vector<PackEntry> pack = ReadPack(BuiltIssue());
  std::vector<std::pair<std::string, std::size_t>> wanted = {
      {"MAIN.VGA", 64768}, {"SITES.VGA", 64768}, {"MAG.PAL", 768}, {"SITES.PAL", 768}};
  for (const auto& row : Catalogue()) {
    if (row.picture) wanted.emplace_back(platform::UpperAscii(row.fileName), 64768);
  }
  for (const auto& [name, size] : wanted) EXPECT_EQ(Resource(pack, name).size(), size) << name;
  EXPECT_LE(Resource(pack, "FONTS.SPR").size(), 31999u);
  EXPECT_LE(Resource(pack, "BIGSPR.SPR").size(), 47999u);
  std::set<std::string> names;
  for (const PackEntry& entry : pack)
    EXPECT_TRUE(names.insert(entry.name).second) << entry.name << " twice";
  EXPECT_EQ(pack.size(), wanted.size() + 2);
}

TEST(SampleIssueTest, PalettesKeepBlackWhereTheReaderClears) {
  const std::vector<PackEntry> pack = ReadPack(BuiltIssue());
  const std::vector<std::uint8_t> mag = Resource(pack, "MAG.PAL");
  ASSERT_EQ(mag.size(), 768u);
  // Colour 0 is the cleared background; register 255 is left alone when the
  // menu blacks the screen out, so nothing drawn uses it.
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(mag[i], 0);
    EXPECT_EQ(mag[765 + i], 0);
  }
  for (const PackEntry& entry : pack) {
    const bool palette = entry.name.ends_with(".PAL"), picture = entry.name.ends_with(".VGA");
    if (!palette && !picture) continue;
    for (std::size_t i = picture ? 64000 : 0; i < entry.bytes.size(); ++i) {
      ASSERT_LE(entry.bytes[i], 63) << entry.name << " byte " << i;
    }
  }
}

// The fonts: every glyph the right size for its advance and line pitch, the
// letters all drawn and told apart, the pointer small enough for the screen.
TEST(SampleIssueTest, FontBankHoldsBothFontsAndThePointer) {
  const std::vector<std::uint8_t> bank = Resource(ReadPack(BuiltIssue()), "FONTS.SPR");
  std::set<std::string> largeLetters, smallLetters;  // the glyphs' pixels
  for (int code = 32; code <= 91; ++code) {
    const Sprite glyph = ReadSprite(bank, code - 32);
    EXPECT_TRUE(glyph.width == 16 && glyph.height == 16 && glyph.rowSkip == 304)
        << "large " << code;
    if (code >= 'A' && code <= 'Z') largeLetters.emplace(glyph.pixels.begin(), glyph.pixels.end());
  }
  for (int code = 32; code <= 175; ++code) {
    const Sprite glyph = ReadSprite(bank, code - 32 + 60);
    EXPECT_TRUE(glyph.width == 8 && glyph.height <= 10 && glyph.rowSkip == 312) << "small " << code;
    if ((code >= 'A' && code <= 'Z') || (code >= 'a' && code <= 'z'))
      smallLetters.emplace(glyph.pixels.begin(), glyph.pixels.end());
  }
  EXPECT_EQ(largeLetters.size(), 26u);
  EXPECT_EQ(smallLetters.size(), 52u);
  for (const int space : {0, 60}) {
    const Sprite blank = ReadSprite(bank, space);
    EXPECT_EQ(blank.pixels, std::vector<std::uint8_t>(blank.pixels.size(), 0))
        << "a space draws nothing";
  }
}

int Brightness(const std::vector<std::uint8_t>& palette, std::uint8_t colour) {
  return palette[colour * 3] + palette[colour * 3 + 1] + palette[colour * 3 + 2];
}

TEST(SampleIssueTest, PointerShowsOnDarkAndLightScreens) {
  const std::vector<PackEntry> pack = ReadPack(BuiltIssue());
  const Sprite pointer = ReadSprite(Resource(pack, "FONTS.SPR"), 204);
  const std::vector<std::uint8_t> mag = Resource(pack, "MAG.PAL");
  ASSERT_TRUE(pointer.width >= 1 && pointer.width <= 16 && pointer.height >= 1 &&
              pointer.height <= 16);
  EXPECT_NE(pointer.At(0, 0), 0) << "the tip is where the mouse points";
  int bright = 0, dark = 0;
  for (const std::uint8_t colour : pointer.pixels) {
    if (colour == 0) continue;
    bright += Brightness(mag, colour) >= 150;
    dark += Brightness(mag, colour) <= 30;
  }
  EXPECT_GE(bright, 20);
  EXPECT_GE(dark, 20);
}

// The reader's frame, put together from its quarters as the reader draws them.
std::vector<std::vector<std::uint8_t>> ReaderFrame(const std::vector<std::uint8_t>& bank) {
  std::vector<std::vector<std::uint8_t>> screen(200, std::vector<std::uint8_t>(320, 0));
  const std::array<std::pair<int, int>, 4> corners = {{{0, 0}, {160, 0}, {0, 158}, {160, 158}}};
  for (int k = 0; k < 4; ++k) {
    const Sprite quarter = ReadSprite(bank, k);
    EXPECT_EQ(quarter.width, 160) << k;
    EXPECT_EQ(quarter.height, k < 2 ? 37 : 42) << k;
    for (int y = 0; y < quarter.height; ++y) {
      for (int x = 0; x < quarter.width; ++x) {
        if (quarter.At(x, y) != 0)
          screen[corners[k].second + y][corners[k].first + x] = quarter.At(x, y);
      }
    }
  }
  return screen;
}

TEST(SampleIssueTest, FrameLeavesTheTextWindowAndTitleRowsClear) {
  const auto frame = ReaderFrame(Resource(ReadPack(BuiltIssue()), "BIGSPR.SPR"));
  const std::vector<std::uint8_t> mag = Resource(ReadPack(BuiltIssue()), "MAG.PAL");
  for (int y = 37; y <= 157; ++y) {
    for (int x = 0; x < 320; ++x) ASSERT_EQ(frame[y][x], 0) << "text window at " << x << "," << y;
  }
  // Behind the title (row 8, 16 rows, up to 18 characters from column 16) the
  // frame is dark, so the large font reads on it.
  for (int y = 8; y < 24; ++y) {
    for (int x = 16; x < 304; ++x) ASSERT_LE(Brightness(mag, frame[y][x]), 60) << x << "," << y;
  }
}

// A click at (x, y) hits a button for these columns and rows 168-197.
struct ButtonZone {
  const char* name;
  int left, right;
};
constexpr std::array<ButtonZone, 4> kButtons = {
    {{"Up", 6, 24}, {"Down", 27, 46}, {"print", 54, 107}, {"Esc", 109, 161}}};
constexpr int kButtonTop = 168, kButtonBottom = 197;

// Each button covers its zone exactly: the colours on the zone's outermost
// pixels never appear on the ring of pixels just outside it, and no pixel of
// the zone is left transparent.
TEST(SampleIssueTest, ButtonsCoverTheirHotZonesExactly) {
  const auto frame = ReaderFrame(Resource(ReadPack(BuiltIssue()), "BIGSPR.SPR"));
  for (const ButtonZone& button : kButtons) {
    std::set<std::uint8_t> edge, ring;
    for (int y = kButtonTop - 1; y <= kButtonBottom + 1; ++y) {
      for (int x = button.left - 1; x <= button.right + 1; ++x) {
        const bool outside =
            x < button.left || x > button.right || y < kButtonTop || y > kButtonBottom;
        const bool onEdge = !outside && (x == button.left || x == button.right || y == kButtonTop ||
                                         y == kButtonBottom);
        if (outside) ring.insert(frame[y][x]);
        if (onEdge) edge.insert(frame[y][x]);
        if (!outside) {
          ASSERT_NE(frame[y][x], 0) << button.name << " at " << x << "," << y;
        }
      }
    }
    for (const std::uint8_t colour : edge)
      EXPECT_FALSE(ring.contains(colour)) << button.name << " " << int(colour);
  }
}

TEST(SampleIssueTest, MenuHeadingFitsAboveTheTitles) {
  const std::vector<std::uint8_t> bank = Resource(ReadPack(BuiltIssue()), "BIGSPR.SPR");
  const Sprite heading = ReadSprite(bank, 5);
  EXPECT_LE(61 + heading.width, 320);
  EXPECT_LE(heading.height, 40) << "the first title is drawn at row 58";
  EXPECT_GE(heading.width * heading.height, 100 * 20);
  const Sprite unused = ReadSprite(bank, 4);
  EXPECT_GE(unused.width * unused.height, 1);
}

TEST(SampleIssueTest, ArchiveHoldsEveryTextArticleWithEveryMethod) {
  const std::vector<Member> members = ReadMembers(tools::ReadFileBytes(BuiltIssue() / "ART.ZIP"));
  std::vector<std::string> expected;
  for (const auto& row : Catalogue()) {
    if (!row.picture) expected.push_back(row.fileName);
  }
  std::vector<std::string> names;
  std::set<std::uint16_t> methods;
  for (const Member& member : members) {
    names.push_back(member.name);
    methods.insert(member.method);
  }
  EXPECT_EQ(names, expected) << "catalogue order, spelled as the catalogue spells them";
  EXPECT_EQ(methods, (std::set<std::uint16_t>{0, 1, 2, 3, 4, 5}));
}

// Info-ZIP's unzip checks the stored and shrunk members (it has no unreduce).
TEST(SampleIssueTest, UnzipAcceptsTheStoredAndShrunkMembers) {
  constexpr const char* kUnzip = "/usr/bin/unzip";
  if (access(kUnzip, X_OK) != 0) GTEST_SKIP() << kUnzip << " is not installed";
  const std::filesystem::path archive = BuiltIssue() / "ART.ZIP";
  std::string command = std::string(kUnzip) + " -tqq '" + archive.string() + "'";
  int tested = 0;
  for (const Member& member : ReadMembers(tools::ReadFileBytes(archive))) {
    if (member.method > 1) continue;
    command += " '" + member.name + "'";
    ++tested;
  }
  ASSERT_GE(tested, 2);
  const int status = std::system((command + " >/dev/null 2>&1").c_str());
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
}

TEST(SampleIssueTest, NfoIsAComProgram) {
  const std::vector<std::uint8_t> nfo = tools::ReadFileBytes(BuiltIssue() / "NFO.COM");
  EXPECT_GE(nfo.size(), 2u);
  EXPECT_LE(nfo.size(), 65280u) << "a .COM program fits its segment after the 256-byte PSP";
}

}  // namespace
}  // namespace issue_test
