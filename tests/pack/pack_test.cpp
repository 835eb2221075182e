#include "pack/pack.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <optional>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/dos_files.h"
#include "platform/program.h"
#include "tests/pack/pack_folder.h"

namespace pack_test {
namespace {

constexpr std::uint8_t kUntouched = 0xEE;

std::vector<std::uint8_t> Counting(std::size_t size) {
  std::vector<std::uint8_t> bytes(size);
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 + i / 256);
  return bytes;
}

using PackLoadTest = PackFolderTest;

TEST_F(PackLoadTest, ReadsEachResourceOfAWrittenPack) {
  const std::vector<tools::PackResource> resources = {
      {"MAIN.VGA", Counting(64768)},
      {"MAG.PAL", std::vector<std::uint8_t>(768, 63)},
      {"EMPTY", {}}};
  WriteGfxPack(resources);
  for (const auto& resource : resources) {
    std::vector<std::uint8_t> destination(resource.bytes.size() + 4, kUntouched);
    pack::LoadResource("GFX", resource.name, destination);
    std::vector<std::uint8_t> expected = resource.bytes;
    expected.resize(destination.size(), kUntouched);
    EXPECT_EQ(destination, expected) << resource.name;
  }
}

constexpr std::optional<std::size_t> kNotListed;

// A hand-made directory over a 70000-byte data file whose byte i is Counting(i).
struct DirectoryCase {
  const char* what;
  std::string directory;
  std::string request;
  std::size_t firstByte;             // where in the data the bytes read start
  std::optional<std::size_t> count;  // how many are read; none: the name is not listed
  friend void PrintTo(const DirectoryCase& c, std::ostream* out) { *out << c.what; }
};

class PackDirectoryTest : public PackFolderTest,
                          public ::testing::WithParamInterface<DirectoryCase> {};

TEST_P(PackDirectoryTest, ReadsWhatTheDirectorySays) {
  const DirectoryCase& c = GetParam();
  const std::vector<std::uint8_t> data = Counting(70000);
  WriteGfxData(data);
  WriteGfxDirectory(c.directory);

  std::vector<std::uint8_t> destination(65536, kUntouched);
  EXPECT_EQ(pack::LoadResource("GFX", c.request, destination), c.count);

  std::vector<std::uint8_t> expected(65536, kUntouched);
  std::copy_n(data.begin() + static_cast<std::ptrdiff_t>(c.firstByte), c.count.value_or(0),
              expected.begin());
  EXPECT_EQ(destination, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PackDirectoryTest,
    ::testing::Values(
        DirectoryCase{"lower-case request", "MAIN.VGA\r\n10\r\n4\r\n", "main.vga", 10, 4},
        DirectoryCase{"lower-case name line", "main.vga\r\n10\r\n4\r\n", "main.vga", 0, kNotListed},
        DirectoryCase{"trailing blank on the name line", "MAIN.VGA \r\n10\r\n4\r\n", "MAIN.VGA", 0,
                      kNotListed},
        DirectoryCase{"leading blank on the name line", " MAIN.VGA\r\n10\r\n4\r\n", "MAIN.VGA", 0,
                      kNotListed},
        DirectoryCase{"first of two equal names", "A\r\n5\r\n3\r\nA\r\n50\r\n3\r\n", "A", 5, 3},
        DirectoryCase{"last record without a line end", "X\r\n0\r\n1\r\nB\r\n20\r\n6", "B", 20, 6},
        DirectoryCase{"CR without LF ends lines", "X\r0\r1\rB\r20\r6\r", "B", 20, 6},
        DirectoryCase{"size 70000 keeps its low 16 bits", "BIG\r\n0\r\n70000\r\n", "BIG", 0, 4464},
        DirectoryCase{"hexadecimal offset", "PIC\r\n$FA00\r\n8\r\n", "PIC", 64000, 8},
        DirectoryCase{"size past the end of the data", "T\r\n69990\r\n100\r\n", "T", 69990, 10},
        DirectoryCase{"offset past the end of the data", "T\r\n80000\r\n100\r\n", "T", 0, 0},
        DirectoryCase{"negative offset", "T\r\n-5\r\n100\r\n", "T", 0, 0},
        DirectoryCase{"empty directory", "", "A", 0, kNotListed},
        DirectoryCase{"name not listed", "A\r\n0\r\n4\r\n", "B", 0, kNotListed},
        DirectoryCase{"Ctrl-Z ends the directory",
                      "A\r\n0\r\n1\r\n\x1a"
                      "B\r\n1\r\n1\r\n",
                      "B", 0, kNotListed},
        DirectoryCase{"blank lines after the last record", "A\r\n0\r\n1\r\n\r\n\r\n", "B", 0,
                      kNotListed},
        DirectoryCase{"blank lines after the record found", "A\r\n3\r\n2\r\n\r\n\r\n", "A", 3, 2},
        DirectoryCase{"lone LF belongs to the name", "A\nB\r\n0\r\n1\r\nB\r\n9\r\n1\r\n", "B", 9,
                      1}),
    [](const auto& test) {
      std::string name = test.param.what;
      std::ranges::replace_if(
          name, [](unsigned char ch) { return !std::isalnum(ch); }, '_');
      return name;
    });

TEST_F(PackLoadTest, StopsAtTheEndOfTheDestination) {
  WriteGfxPack(std::vector<tools::PackResource>{{"FONTS.SPR", Counting(40000)}});
  std::vector<std::uint8_t> memory(40000, kUntouched);
  pack::LoadResource("GFX", "FONTS.SPR", std::span(memory).first(31999));
  EXPECT_EQ(std::vector<std::uint8_t>(memory.begin(), memory.begin() + 31999), Counting(31999));
  EXPECT_TRUE(
      std::all_of(memory.begin() + 31999, memory.end(), [](auto b) { return b == kUntouched; }));
}

struct FailureCase {
  const char* what;
  bool writeData;
  std::string directory;  // empty: no GFX.FAT
  std::string request;
  int error;
  const char* file;  // the one the stop report names
  friend void PrintTo(const FailureCase& c, std::ostream* out) { *out << c.what; }
};

class PackFailureTest : public PackFolderTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(PackFailureTest, EndsTheProgramWithTheErrorNumber) {
  const FailureCase& c = GetParam();
  if (c.writeData) WriteGfxData(Counting(16));
  if (!c.directory.empty()) WriteGfxDirectory(c.directory);
  std::vector<std::uint8_t> destination(16, kUntouched);
  EXPECT_EQ(ExitCodeOf([&] { pack::LoadResource("GFX", c.request, destination); }), c.error);
  EXPECT_EQ(destination, std::vector<std::uint8_t>(16, kUntouched));
  ASSERT_TRUE(platform::LastStop());
  EXPECT_EQ(platform::LastStop()->errorNumber, c.error);
  EXPECT_EQ(platform::LastStop()->file, c.file);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PackFailureTest,
    ::testing::Values(
        // The directory would end with 106, so 2 shows the data file is opened first.
        FailureCase{"missing data file", false, "A\r\nnot a number\r\n1\r\n", "A", 2, "GFX.DAT"},
        FailureCase{"missing directory", true, "", "A", 2, "GFX.FAT"},
        FailureCase{"blank line between records", true, "A\r\n0\r\n1\r\n\r\nB\r\n1\r\n1\r\n", "B",
                    106, "GFX.FAT"},
        FailureCase{"offset that is not a number", true, "A\r\nx1\r\n1\r\n", "A", 106, "GFX.FAT"},
        FailureCase{"size that is not a number", true, "A\r\n1\r\n1x\r\n", "A", 106, "GFX.FAT"}));

TEST_F(PackLoadTest, RunTimeErrorNamesTheLoader) {
  WriteGfxData(Counting(16));
  WriteGfxDirectory("A\r\nx\r\n1\r\n");
  std::vector<std::uint8_t> destination(16);
  ASSERT_EQ(ExitCodeOf([&] { pack::LoadResource("GFX", "A", destination); }), 106);
  EXPECT_NE(platform::ConsoleTranscript().find("Runtime error 106 at LoadResource."),
            std::string_view::npos);
}

TEST_F(PackLoadTest, LoadsAgainAfterManyLoadsThatEndedTheProgram) {
  WriteGfxData(Counting(16));
  WriteGfxDirectory("A\r\nx\r\n1\r\nB\r\n3\r\n2\r\n");
  std::vector<std::uint8_t> destination(2);
  for (int i = 0; i < 20; ++i) {
    ASSERT_EQ(ExitCodeOf([&] { pack::LoadResource("GFX", "B", destination); }), 106);
  }
  WriteGfxDirectory("B\r\n3\r\n2\r\n");
  pack::LoadResource("GFX", "B", destination);
  EXPECT_EQ(destination, (std::vector<std::uint8_t>{Counting(5)[3], Counting(5)[4]}));
}

// A load that ends the program leaves GFX.DAT and GFX.FAT open. Powering the
// PC on again closes them: the next run, whose own failed load holds two
// handles, has exactly the other thirteen for itself.
TEST_F(PackLoadTest, PoweringOnAgainFreesTheHandlesAFailedLoadHeld) {
  WriteGfxData(Counting(16));
  WriteGfxDirectory("A\r\nx\r\n1\r\n");
  std::vector<std::uint8_t> destination(2);
  ASSERT_EQ(ExitCodeOf([&] { pack::LoadResource("GFX", "A", destination); }), 106);
  fake_host::Reset();
  ASSERT_EQ(ExitCodeOf([&] { pack::LoadResource("GFX", "A", destination); }), 106);
  std::vector<platform::DosFile> files(platform::kMaxOpenFiles);
  int opened = 0;
  for (platform::DosFile& file : files) {
    platform::OpenFile(file, "GFX.DAT");
    if (platform::IoResult() == 0) ++opened;
  }
  EXPECT_EQ(opened, platform::kMaxOpenFiles - 2);
}

}  // namespace
}  // namespace pack_test
