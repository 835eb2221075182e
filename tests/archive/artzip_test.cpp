// artzip as a person runs it: the built program on archives from the writer,
// in a directory other than the current one.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

#include "tests/archive/archive_test_support.h"
#include "tests/archive/artzip_run.h"
#include "tests/support/zlib_oracle.h"
#include "tests/tools/zip_test_inputs.h"
#include "tools/zip/implode_encoder.h"
#include "tools/zip/zip_writer.h"

namespace archive_test {
namespace {

namespace fs = std::filesystem;

// 600 MB of address space: enough for artzip, too little for a member's stated 1 GiB.
constexpr const char* kSmallAddressSpace = "ulimit -v 600000; ";

class ArtzipTest : public ArchiveTest {
 protected:
  void SetUp() override {
    ArchiveTest::SetUp();
    fs::create_directory("shelf");
    const Bytes text = zip_test::Text(20000, 9);
    text_ = text;
    WriteFile(
        "shelf/OLD.ZIP",
        tools::WriteZip({{.name = "NEWS.TXT", .data = text, .method = 1},
                         {.name = "DOCS/READ.ME", .data = text, .method = 4, .pathName = true},
                         {.name = "../ESCAPE.TXT", .data = {'x'}, .pathName = true},
                         {.name = "GONE.TXT", .data = {'?'}, .method = 9, .rawData = Bytes{1}}}));
  }

  Bytes text_;
};

TEST_F(ArtzipTest, ListsTheMembers) {
  const ArtzipRun run = RunArtzip("l shelf/OLD.ZIP");
  EXPECT_EQ(run.exitCode, 0);
  for (const char* expected : {"Shrunk", "Reduced:3", "Method 9", "1994-03-01 12:00", "NEWS.TXT",
                               "DOCS/READ.ME", "4 members"}) {
    EXPECT_NE(run.out.find(expected), std::string::npos) << expected << " in\n" << run.out;
  }
}

TEST_F(ArtzipTest, PrintsMatchingMembersAndSendsConsoleLinesToStandardError) {
  const ArtzipRun run = RunArtzip("p shelf/OLD.ZIP '*.me'");
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.out, std::string(text_.begin(), text_.end()));
  EXPECT_NE(run.err.find("After CleanUp UnReduce "), std::string::npos);
}

TEST_F(ArtzipTest, TestReportsTheMemberItCannotUnpack) {
  const ArtzipRun run = RunArtzip("t shelf/OLD.ZIP");
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.out.find("OK  NEWS.TXT"), std::string::npos);
  EXPECT_NE(run.out.find("OK  DOCS/READ.ME"), std::string::npos);
  EXPECT_NE(run.err.find("GONE.TXT: Method 9 is not supported"), std::string::npos);
}

TEST_F(ArtzipTest, ExtractsBelowTheTargetDirectoryOnly) {
  const ArtzipRun run = RunArtzip("x shelf/OLD.ZIP -d unpacked/here");
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(test_support::ReadFileText("unpacked/here/NEWS.TXT"),
            std::string(text_.begin(), text_.end()));
  EXPECT_EQ(test_support::ReadFileText("unpacked/here/DOCS/READ.ME"),
            std::string(text_.begin(), text_.end()));
  EXPECT_FALSE(fs::exists("unpacked/ESCAPE.TXT"));
  EXPECT_NE(run.err.find("../ESCAPE.TXT: name leads outside"), std::string::npos);
}

TEST_F(ArtzipTest, DamageGivesAMessageAndAnExitCode) {
  const Bytes good = tools::WriteZip({{.name = "NEWS.TXT", .data = text_, .method = 1}});
  Bytes archive = good;
  archive[28] = 0x00;  // extra field length 256
  archive[29] = 0x01;
  WriteFile("shelf/BAD.ZIP", archive);
  const ArtzipRun damaged = RunArtzip("t shelf/BAD.ZIP");
  EXPECT_EQ(damaged.exitCode, 2);
  EXPECT_NE(damaged.err.find("Extra field of compressed file exceeds 255 characters!"),
            std::string::npos);
  EXPECT_NE(damaged.err.find("damaged archive"), std::string::npos);

  WriteFile("shelf/CUT.ZIP", Bytes(good.begin(), good.begin() + 200));
  EXPECT_EQ(RunArtzip("t shelf/CUT.ZIP").exitCode, 1)
      << "a member cut short by the end of the file";
  EXPECT_EQ(RunArtzip("t shelf/MISSING.ZIP").exitCode, 2);
}

// The reader completes a stored member that the end of the file cuts short
// with FFh bytes up to its stated size; artzip reports it without decoding,
// and writes nothing for it, however large the size it states.
TEST_F(ArtzipTest, AMemberCutShortIsReportedAndNotUnpacked) {
  const Bytes whole = tools::WriteZip({{.name = "NOTE.TXT", .data = Bytes(100, 'n')}});
  Bytes cut(whole.begin(), whole.begin() + 30 + 8 + 60);
  WriteFile("shelf/CUT.ZIP", cut);
  cut[18] = cut[19] = cut[20] = 0xFF;  // the stated compressed size: 0x7FFFFFFF bytes
  cut[21] = 0x7F;
  WriteFile("shelf/HUGE.ZIP", cut);
  for (const char* archive : {"shelf/CUT.ZIP", "shelf/HUGE.ZIP"}) {
    const ArtzipRun run = RunArtzip(std::string("x ") + archive + " -d cut");
    EXPECT_EQ(run.exitCode, 1) << archive;
    EXPECT_NE(run.err.find("the archive ends inside its data (60 of "), std::string::npos)
        << run.err;
    EXPECT_FALSE(fs::exists("cut/NOTE.TXT")) << archive;
  }
}

TEST_F(ArtzipTest, UsageHelpAndVersion) {
  const ArtzipRun help = RunArtzip("--help");
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_NE(help.out.find("usage: artzip"), std::string::npos);
  EXPECT_NE(help.out.find("3 bad usage"), std::string::npos);
  const ArtzipRun version = RunArtzip("--version");
  EXPECT_EQ(version.exitCode, 0);
  EXPECT_EQ(version.out.rfind("artzip ", 0), 0u) << version.out;
  for (const char* wrong :
       {"", "t", "q shelf/OLD.ZIP", "p shelf/OLD.ZIP", "l shelf/OLD.ZIP extra", "-q"}) {
    const ArtzipRun run = RunArtzip(wrong);
    EXPECT_EQ(run.exitCode, 3) << "artzip " << wrong;
    EXPECT_NE(run.err.find("usage: artzip"), std::string::npos) << "artzip " << wrong;
  }
}

TEST_F(ArtzipTest, QuietLeavesOutTheLinePerMemberButNotTheDamage) {
  const ArtzipRun run = RunArtzip("-q t shelf/OLD.ZIP");
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.out.find("OK  "), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("4 members, 1 damaged"), std::string::npos) << run.out;
  EXPECT_EQ(run.err, "artzip: GONE.TXT: Method 9 is not supported\n");
  const ArtzipRun extract = RunArtzip("x shelf/OLD.ZIP NEWS.TXT -q -d quiet");
  EXPECT_EQ(extract.exitCode, 0);
  EXPECT_EQ(extract.out, "");
  EXPECT_EQ(test_support::ReadFileText("quiet/NEWS.TXT"), std::string(text_.begin(), text_.end()));
}

// A file without any header is no archive; an archive of just its end record
// is empty, and fine.
TEST_F(ArtzipTest, EmptyInputs) {
  WriteFile("shelf/ZERO.ZIP", {});
  WriteFile("shelf/TEXT.ZIP", {'P', 'K', 3});
  WriteFile("shelf/EMPTY.ZIP", tools::WriteZip({}));
  for (const char* notZip : {"shelf/ZERO.ZIP", "shelf/TEXT.ZIP"}) {
    for (const char* command : {"l ", "t "}) {
      const ArtzipRun run = RunArtzip(command + std::string(notZip));
      EXPECT_EQ(run.exitCode, 2) << command << notZip;
      EXPECT_EQ(run.err, "artzip: " + std::string(notZip) + ": not a ZIP archive\n");
    }
  }
  const ArtzipRun test = RunArtzip("t shelf/EMPTY.ZIP");
  EXPECT_EQ(test.exitCode, 0) << test.err;
  EXPECT_NE(test.out.find("0 members, 0 damaged"), std::string::npos) << test.out;
  const ArtzipRun list = RunArtzip("l shelf/EMPTY.ZIP");
  EXPECT_EQ(list.exitCode, 0) << list.err;
  EXPECT_NE(list.out.find("0 members"), std::string::npos) << list.out;
  EXPECT_EQ(RunArtzip("x shelf/EMPTY.ZIP -d none").exitCode, 0);
}

TEST_F(ArtzipTest, NamesReachTheTerminalWithControlBytesEscaped) {
  WriteFile("shelf/NAMES.ZIP", tools::WriteZip({{.name = "A.TXT\r\nOK  FORGED.TXT", .data = {'a'}},
                                                {.name = "\x1b]2;title\x07"
                                                         "B.TXT\x7f",
                                                 .data = {'b'}}}));
  // x makes no file of such a name, and says so.
  for (const auto& [command, exitCode] : {std::pair{"l shelf/NAMES.ZIP", 0},
                                          {"t shelf/NAMES.ZIP", 0},
                                          {"x shelf/NAMES.ZIP -d names", 1}}) {
    const ArtzipRun run = RunArtzip(command);
    const std::string all = run.out + run.err;
    EXPECT_EQ(run.exitCode, exitCode) << command << run.err;
    EXPECT_EQ(all.find_first_of("\r\x1b\x07\x7f"), std::string::npos) << command << ": " << all;
    EXPECT_EQ(all.find("\nOK  FORGED.TXT"), std::string::npos) << command << ": " << all;
    EXPECT_NE(all.find("A.TXT^M^JOK  FORGED.TXT"), std::string::npos) << command << ": " << all;
    EXPECT_NE(all.find("^[]2;title^GB.TXT^?"), std::string::npos) << command << ": " << all;
  }
  EXPECT_TRUE(std::filesystem::is_empty("names"));
}

// A reduced member stops at its stated size; whatever its compressed bytes
// hold behind that, even a whole member, is not a member of the archive.
TEST_F(ArtzipTest, EveryCommandSeesTheMembersTheSizesGive) {
  const Bytes hidden = tools::WriteZip({{.name = "HIDDEN.TXT", .data = {'h', 'i'}}});
  Bytes data = tools::Compress(4, text_);
  data.insert(data.end(), hidden.begin(), hidden.end());
  WriteFile("shelf/HIDES.ZIP", tools::WriteZip({RawMember("OUTER.TXT", 4, data, text_),
                                                {.name = "AFTER.TXT", .data = {'a'}}}));
  const ArtzipRun list = RunArtzip("l shelf/HIDES.ZIP");
  EXPECT_NE(list.out.find("2 members"), std::string::npos) << list.out;
  const ArtzipRun test = RunArtzip("t shelf/HIDES.ZIP");
  EXPECT_EQ(test.exitCode, 1);
  EXPECT_NE(
      test.err.find("OUTER.TXT: " + std::to_string(hidden.size()) + " compressed bytes not used"),
      std::string::npos)
      << test.err;
  EXPECT_NE(test.out.find("OK  AFTER.TXT"), std::string::npos) << test.out;
  EXPECT_NE(test.out.find("2 members, 1 damaged"), std::string::npos) << test.out;
  EXPECT_EQ(RunArtzip("x shelf/HIDES.ZIP -d hides").exitCode, 1);
  EXPECT_TRUE(fs::exists("hides/OUTER.TXT"));
  EXPECT_TRUE(fs::exists("hides/AFTER.TXT"));
  EXPECT_FALSE(fs::exists("hides/HIDDEN.TXT"));
}

// Bytes behind a member's data but inside its stated compressed size are
// reported whichever decoder leaves them: bytes its last read took but the
// data did not need, or bytes it never read, as when deflated data ends
// exactly where one of inflate's 16 KiB reads does. (Shrunk data has no end
// but its last code, so such bytes unpack as more codes.)
TEST_F(ArtzipTest, BytesLeftAfterAMembersDataAreReported) {
  const Bytes after = {'P', 'K', 0, 0, 'l', 'e', 'f', 't'};
  const Bytes chunk = zip_test::RandomBytes(16384 - 5, 256, 6);
  const Bytes chunkDeflated = test_support::RawDeflated(chunk, 0);
  ASSERT_EQ(chunkDeflated.size(), 16384u);
  const std::uint16_t implodeFlags = tools::ImplodeFlags({.bigWindow = true, .literalTree = true});
  std::vector<tools::ZipEntry> entries = {
      RawMember("REDUCED.TXT", 5, tools::Compress(5, text_), text_),
      RawMember("IMPLODED.TXT", 6, tools::Compress(6, text_, implodeFlags), text_),
      RawMember("DEFLATED.TXT", 8, test_support::RawDeflated(text_, 9), text_),
      RawMember("CHUNK.BIN", 8, chunkDeflated, chunk)};
  entries[1].flags = implodeFlags;
  for (tools::ZipEntry& entry : entries)
    entry.rawData->insert(entry.rawData->end(), after.begin(), after.end());
  entries.push_back({.name = "LAST.TXT", .data = {'z'}});
  WriteFile("shelf/AFTER.ZIP", tools::WriteZip(entries));

  const ArtzipRun test = RunArtzip("t shelf/AFTER.ZIP");
  EXPECT_EQ(test.exitCode, 1);
  EXPECT_NE(test.out.find("5 members, 4 damaged"), std::string::npos) << test.out;
  EXPECT_NE(test.out.find("OK  LAST.TXT"), std::string::npos) << test.out;
  for (std::size_t i = 0; i + 1 < entries.size(); ++i) {
    EXPECT_NE(test.err.find("artzip: " + entries[i].name + ": 8 compressed bytes not used\n"),
              std::string::npos)
        << test.err;
  }
}

// Members whose CRC-32 and sizes follow their data (flag bit 3), each method
// and both forms of the data descriptor, between ordinary members: every
// command takes them from the central directory and goes on behind the
// descriptor.
TEST_F(ArtzipTest, SizesAfterTheDataComeFromTheCentralDirectory) {
  const Bytes program = zip_test::RandomBytes(9000, 40, 7);
  std::vector<tools::ZipEntry> entries;
  for (const std::uint16_t method : {0, 1, 2, 5, 6}) {
    for (const bool signature : {true, false}) {
      entries.push_back({.name = "M" + std::to_string(method) + (signature ? "S" : "U") + ".BIN",
                         .data = method % 2 == 0 ? program : text_,
                         .method = method,
                         .flags = tools::kSizesAfterDataFlag,
                         .descriptorSignature = signature});
    }
  }
  entries.insert(entries.begin() + 3, {.name = "PLAIN.TXT", .data = text_, .method = 1});
  entries.push_back({.name = "LAST.TXT", .data = {'z'}});
  WriteFile("shelf/STREAMED.ZIP", tools::WriteZip(entries));

  const ArtzipRun list = RunArtzip("l shelf/STREAMED.ZIP");
  EXPECT_EQ(list.exitCode, 0) << list.err;
  EXPECT_NE(list.out.find("12 members"), std::string::npos) << list.out;
  EXPECT_NE(list.out.find(std::to_string(text_.size()) + "  Shrunk"), std::string::npos)
      << list.out;
  const ArtzipRun test = RunArtzip("t shelf/STREAMED.ZIP");
  EXPECT_EQ(test.exitCode, 0) << test.err;
  EXPECT_NE(test.out.find("12 members, 0 damaged"), std::string::npos) << test.out;
  EXPECT_EQ(RunArtzip("x shelf/STREAMED.ZIP -d out").exitCode, 0);
  for (const tools::ZipEntry& entry : entries) {
    EXPECT_EQ(test_support::ReadFileText(fs::path("out") / entry.name),
              std::string(entry.data.begin(), entry.data.end()))
        << entry.name;
  }
}

// The end record, which leads to the central directory, is found behind a
// comment of any length up to the longest its 16-bit field can state, where
// the record lies at the very start of the stretch that is searched, and
// behind a comment that ends in a false end record of its own, one that
// points to no directory and whose empty comment ends with the file too.
TEST_F(ArtzipTest, TheCentralDirectoryIsFoundBehindAnArchiveCommentOfAnyLength) {
  const Bytes plain = tools::WriteZip(
      {{.name = "FIRST.TXT", .data = {'a'}},
       {.name = "STREAM.TXT", .data = text_, .method = 1, .flags = tools::kSizesAfterDataFlag}});
  const Bytes falseRecord = tools::WriteZip({});
  struct Comment {
    const char* what;
    Bytes bytes;
  };
  for (const Comment& comment :
       {Comment{"one byte", Bytes(1, 'c')}, Comment{"the longest", Bytes(65535, 'c')},
        Comment{"a false end record", falseRecord}}) {
    SCOPED_TRACE(comment.what);
    Bytes archive = plain;
    archive[archive.size() - 2] = static_cast<std::uint8_t>(comment.bytes.size());
    archive[archive.size() - 1] = static_cast<std::uint8_t>(comment.bytes.size() >> 8);
    archive.insert(archive.end(), comment.bytes.begin(), comment.bytes.end());
    WriteFile("shelf/COMMENT.ZIP", archive);
    const ArtzipRun test = RunArtzip("t shelf/COMMENT.ZIP");
    EXPECT_EQ(test.exitCode, 0) << test.err;
    EXPECT_NE(test.out.find("2 members, 0 damaged"), std::string::npos) << test.out;
  }
}

// Without the central directory nothing says where such a member ends: the
// walk stops there, said so, rather than reading its data as headers.
TEST_F(ArtzipTest, SizesAfterTheDataWithoutACentralDirectoryStopTheWalk) {
  const Bytes whole = tools::WriteZip(
      {{.name = "FIRST.TXT", .data = {'a'}},
       {.name = "STREAM.TXT", .data = text_, .method = 1, .flags = tools::kSizesAfterDataFlag}});
  // Cut where the central directory starts, as the end record (22 bytes, no
  // comment) gives it in its last six bytes but two.
  const std::uint8_t* directoryOffset = &whole[whole.size() - 6];
  const std::size_t directory = directoryOffset[0] | directoryOffset[1] << 8 |
                                directoryOffset[2] << 16 | directoryOffset[3] << 24;
  WriteFile("shelf/CUT.ZIP", Bytes(whole.begin(), whole.begin() + directory));
  for (const char* command : {"l", "t"}) {
    const ArtzipRun run = RunArtzip(std::string(command) + " shelf/CUT.ZIP");
    EXPECT_EQ(run.exitCode, 1) << command;
    EXPECT_NE(run.err.find("artzip: STREAM.TXT: its sizes follow the data, and the central "
                           "directory does not give them; stopped"),
              std::string::npos)
        << command << ": " << run.err;
  }
}

// A member that states 1 GiB but holds a few thousand bytes: the output is
// streamed, never reserved, so even a small address space is enough.
TEST_F(ArtzipTest, AStatedSizeReservesNoMemory) {
  constexpr std::uint32_t kStated = std::uint32_t{1} << 30;
  Bytes archive = tools::WriteZip({{.name = "HUGE.TXT", .data = text_, .method = 1}});
  for (int i = 0; i < 4; ++i) archive[22 + i] = static_cast<std::uint8_t>(kStated >> (8 * i));
  WriteFile("shelf/HUGE.ZIP", archive);
  const ArtzipRun test = RunArtzip("t shelf/HUGE.ZIP", kSmallAddressSpace);
  EXPECT_EQ(test.exitCode, 1) << test.err;
  EXPECT_EQ(test.err, "artzip: HUGE.TXT: unpacks to " + std::to_string(text_.size()) +
                          " bytes, stated " + std::to_string(kStated) + "\n");
  const ArtzipRun print = RunArtzip("-q p shelf/HUGE.ZIP '*.*'", kSmallAddressSpace);
  EXPECT_EQ(print.exitCode, 1) << print.err;
  EXPECT_TRUE(print.out == std::string(text_.begin(), text_.end()));
}

TEST_F(ArtzipTest, ImplodedMembersInEveryModeAndDamagedOnes) {
  std::vector<tools::ZipEntry> entries;
  for (const bool bigWindow : {false, true}) {
    for (const bool literalTree : {false, true}) {
      entries.push_back(
          {.name = "IMP" + std::to_string(bigWindow) + std::to_string(literalTree) + ".TXT",
           .data = text_,
           .method = tools::kMethodImploded,
           .flags = tools::ImplodeFlags({.bigWindow = bigWindow, .literalTree = literalTree})});
    }
  }
  tools::ZipEntry damaged = entries.front();
  damaged.name = "DAMAGED.TXT";
  damaged.rawData = tools::Compress(damaged.method, damaged.data, damaged.flags);
  damaged.rawData->front() ^= 0x40;  // the length tree's byte count
  entries.insert(entries.begin() + 2, damaged);
  WriteFile("shelf/IMPLODED.ZIP", tools::WriteZip(entries));

  const ArtzipRun test = RunArtzip("t shelf/IMPLODED.ZIP");
  EXPECT_EQ(test.exitCode, 1);
  EXPECT_NE(test.out.find("5 members, 1 damaged"), std::string::npos) << test.out;
  EXPECT_EQ(test.err, "artzip: DAMAGED.TXT: imploded data has damaged trees\n");
  EXPECT_NE(RunArtzip("l shelf/IMPLODED.ZIP").out.find("Imploded"), std::string::npos);
  for (const tools::ZipEntry& entry : entries) {
    if (entry.name == damaged.name) continue;
    const ArtzipRun print = RunArtzip("p shelf/IMPLODED.ZIP " + entry.name);
    EXPECT_EQ(print.exitCode, 0) << entry.name << print.err;
    EXPECT_TRUE(print.out == std::string(text_.begin(), text_.end())) << entry.name;
  }
}

// Deflated archives as today's tools make them, built at test time, into a
// file and into a pipe.
TEST_F(ArtzipTest, DeflatedMembersFromPythonAndInfoZipComeOutByteForByte) {
  fs::create_directories("src/SUB");
  const Bytes noise = zip_test::RandomBytes(70000, 256, 4);
  const Bytes runs(200000, 'r');
  WriteFile("src/NEWS.TXT", text_);
  WriteFile("src/SUB/NOISE.BIN", noise);
  WriteFile("src/RUNS.TXT", runs);
  WriteFile("src/EMPTY.TXT", {});
  const std::string files = "NEWS.TXT SUB/NOISE.BIN RUNS.TXT EMPTY.TXT";
  std::vector<std::string> archives;
  if (std::system("python3 -c '' 2>/dev/null") == 0) {
    ASSERT_EQ(std::system(("cd src && python3 -c 'import sys, zipfile\n"
                           "with zipfile.ZipFile(sys.argv[1], \"w\", zipfile.ZIP_DEFLATED) as z:\n"
                           "    [z.write(f) for f in sys.argv[2:]]' ../shelf/PYTHON.ZIP " +
                           files)
                              .c_str()),
              0);
    archives.push_back("shelf/PYTHON.ZIP");
    // Into a pipe, which cannot seek back: the sizes follow the data (flag bit 3).
    ASSERT_EQ(std::system(("cd src && python3 -c 'import sys, zipfile\n"
                           "with zipfile.ZipFile(sys.stdout.buffer, \"w\", zipfile.ZIP_DEFLATED) "
                           "as z:\n"
                           "    [z.write(f) for f in sys.argv[1:]]' " +
                           files + " | cat >../shelf/PYSTREAM.ZIP")
                              .c_str()),
              0);
    archives.push_back("shelf/PYSTREAM.ZIP");
  }
  if (std::system("zip -v >/dev/null 2>&1") == 0) {
    ASSERT_EQ(std::system(("cd src && zip -q -9 ../shelf/INFOZIP.ZIP " + files).c_str()), 0);
    archives.push_back("shelf/INFOZIP.ZIP");
    ASSERT_EQ(
        std::system(("cd src && zip -q -9 - " + files + " | cat >../shelf/ZIPSTREAM.ZIP").c_str()),
        0);
    archives.push_back("shelf/ZIPSTREAM.ZIP");
  }
  if (archives.empty()) GTEST_SKIP() << "neither python3 nor zip is installed";
  for (const std::string& archive : archives) {
    SCOPED_TRACE(archive);
    const ArtzipRun list = RunArtzip("l " + archive);
    EXPECT_NE(list.out.find("Deflated"), std::string::npos) << list.out;
    const ArtzipRun test = RunArtzip("t " + archive);
    EXPECT_EQ(test.exitCode, 0) << test.err;
    EXPECT_NE(test.out.find("4 members, 0 damaged"), std::string::npos) << test.out;
    const ArtzipRun extract = RunArtzip("x " + archive + " -d out");
    EXPECT_EQ(extract.exitCode, 0) << extract.err;
    for (const char* file : {"NEWS.TXT", "SUB/NOISE.BIN", "RUNS.TXT", "EMPTY.TXT"}) {
      EXPECT_EQ(test_support::ReadFileText(fs::path("out") / file),
                test_support::ReadFileText(fs::path("src") / file))
          << file;
    }
    fs::remove_all("out");
  }
}

// A deflated member whose data is cut, or runs on past its stated size.
TEST_F(ArtzipTest, DamagedDeflatedMembersAreReported) {
  if (std::system("zip -v >/dev/null 2>&1") != 0) GTEST_SKIP() << "zip is not installed";
  fs::create_directories("src");
  WriteFile("src/NEWS.TXT", text_);
  ASSERT_EQ(std::system("cd src && zip -q -9 ../shelf/GOOD.ZIP NEWS.TXT"), 0);
  Bytes archive;
  {
    std::ifstream file("shelf/GOOD.ZIP", std::ios::binary);
    archive.assign(std::istreambuf_iterator<char>(file), {});
  }
  const auto patched = [&](std::size_t at, std::uint32_t value) {
    Bytes copy = archive;
    for (int i = 0; i < 4; ++i) copy[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
    return copy;
  };
  const std::uint32_t stated = static_cast<std::uint32_t>(text_.size());
  WriteFile("shelf/SHORT.ZIP", patched(22, stated - 100));  // the uncompressed size
  const ArtzipRun shorter = RunArtzip("t shelf/SHORT.ZIP");
  EXPECT_EQ(shorter.exitCode, 1);
  EXPECT_NE(shorter.err.find("unpacks to more than the stated " + std::to_string(stated - 100) +
                             " bytes"),
            std::string::npos)
      << shorter.err;
  Bytes flipped = archive;
  for (std::size_t i = 60; i < 90; ++i) flipped[i] ^= 0xFF;
  WriteFile("shelf/FLIPPED.ZIP", flipped);
  const ArtzipRun damaged = RunArtzip("t shelf/FLIPPED.ZIP");
  EXPECT_EQ(damaged.exitCode, 1);
  EXPECT_NE(damaged.err.find("artzip: NEWS.TXT: "), std::string::npos) << damaged.err;
}

}  // namespace
}  // namespace archive_test
