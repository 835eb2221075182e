#include "platform/dos_files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/host_files.h"
#include "tests/support/exit_code.h"
#include "tests/support/fake_host.h"
#include "tests/support/test_files.h"

namespace platform {
namespace {

using test_support::ExitCodeOf;

class DosFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir.Enter();  // the emulated C:\QUINTARO
    fake_host::Reset();
    ResetFileLayer();
  }
  void TearDown() override { ReadIssueFromFolder(); }

  // The code that opening `name` leaves; the file is closed again.
  std::uint16_t OpenError(std::string_view name) {
    DosFile file;
    OpenFile(file, name);
    const std::uint16_t error = IoResult();
    if (file.handle.number != 0) CloseFile(file);
    return error;
  }

  // Everything in `name` read as a byte file.
  std::string ReadAll(std::string_view name) {
    DosFile file;
    OpenFile(file, name);
    std::array<std::uint8_t, 256> buffer{};
    const std::uint16_t count = BlockRead(file, buffer);
    CloseFile(file);
    return {buffer.begin(), buffer.begin() + count};
  }

  test_support::TempFolder dir;
};

TEST_F(DosFilesTest, OpenFindsNamesAsDosWouldAndReportsDosErrors) {
  dir.Write("GFX.DAT", "gfx");
  dir.Write("art.zip", "art");
  dir.Write("Sub/Inner.Txt", "inner");
  dir.Write("TEXT/CREDITS.TXT", "credits");
  struct Case {
    std::string name;
    std::uint16_t error;
  };
  const Case cases[] = {
      {"GFX.DAT", 0},
      {"gfx.dat", 0},
      {"ART.ZIP", 0},  // the host's lower-case name
      {"C:\\QUINTARO\\GFX.DAT", 0},
      {"c:gfx.dat", 0},
      {"SUB\\INNER.TXT", 0},
      {".\\sub\\..\\GFX.DAT", 0},
      {"NOPE.DAT", kErrorFileNotFound},
      {"SUB\\NOPE.TXT", kErrorFileNotFound},
      {"", kErrorFileNotFound},
      {"NODIR\\GFX.DAT", kErrorPathNotFound},
      {"GFX.DAT\\X", kErrorPathNotFound},  // a file is no directory
      {"D:GFX.DAT", kErrorPathNotFound},
      {"A:\\GFX.DAT", kErrorPathNotFound},
      {"\\GFX.DAT", kErrorPathNotFound},  // C:\ is outside the issue's directory
      {"..\\GFX.DAT", kErrorPathNotFound},
      {"TEXT/CREDITS.TXT", kErrorFileNotFound},  // "/" separates nothing in DOS
      {"SUB", kErrorAccessDenied},               // a directory opens as no file
  };
  for (const Case& c : cases) EXPECT_EQ(OpenError(c.name), c.error) << c.name;
}

TEST_F(DosFilesTest, ExactDosSpellingWinsOverOtherCases) {
  dir.Write("data.txt", "lower");
  dir.Write("DATA.TXT", "upper");
  dir.Write("Data.txt", "mixed");
  EXPECT_EQ(ReadAll("data.txt"), "upper");
  dir.Write("more.txt", "lower");
  dir.Write("More.txt", "mixed");
  EXPECT_EQ(ReadAll("MORE.TXT"), "mixed");  // the first in byte order, whatever the host lists
}

// A program that looks names up in a loop costs one listing of each folder,
// however many files it holds and however often a name is missing from it;
// a folder that has changed is listed again for a name it lacks.
TEST_F(DosFilesTest, EachFolderIsListedOnceWhileItStaysAsItIs) {
  dir.Write("FIRST.DAT", "1");
  dir.Write("SUB/INNER.DAT", "i");
  const auto past = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
  std::filesystem::last_write_time(dir.path(), past);
  std::filesystem::last_write_time(dir.path() / "SUB", past);
  const std::uint64_t before = FolderListings();
  for (int i = 0; i < 50; ++i) {
    for (const char* name : {"FIRST.DAT", "NOPE.DAT", "SUB\\INNER.DAT", "SUB\\NOPE.DAT"})
      OpenError(name);
  }
  EXPECT_EQ(FolderListings() - before, 2u);  // the issue's folder and SUB
  dir.Write("LATER.DAT", "2");
  EXPECT_EQ(ReadAll("LATER.DAT"), "2");
  EXPECT_EQ(FolderListings() - before, 3u);
  std::filesystem::remove(dir.path() / "FIRST.DAT");
  EXPECT_EQ(OpenError("FIRST.DAT"),
            kErrorFileNotFound);  // gone from the host, whatever the listing says
}

// What opening `name` shows: the error, or the bytes, the length and the
// bytes from offset 2 on.
std::string Observe(std::string_view name) {
  DosFile file;
  OpenFile(file, name);
  if (const std::uint16_t error = IoResult(); error != 0) return "error " + std::to_string(error);
  std::array<std::uint8_t, 64> buffer{};
  const std::uint16_t count = BlockRead(file, buffer);
  std::string seen(buffer.begin(), buffer.begin() + count);
  seen += " size " + std::to_string(FileSize(file));
  Seek(file, 2);
  const std::uint16_t rest = BlockRead(file, buffer);
  seen += " then " + std::string(buffer.begin(), buffer.begin() + rest) + " at " +
          std::to_string(FilePos(file));
  CloseFile(file);
  return seen + " code " + std::to_string(IoResult());
}

TEST_F(DosFilesTest, AnIssueInMemoryAnswersAsTheSameFilesInTheFolder) {
  const std::vector<std::pair<std::string, std::string>> files = {
      {"GFX.DAT", "gfx bytes"}, {"art.zip", "art"},    {"Sub/Inner.Txt", "inner"},
      {"data.txt", "lower"},    {"DATA.TXT", "upper"}, {"EMPTY.TXT", ""},
      {"Sub/Deep/X.DAT", "x"}};
  const std::string names[] = {"GFX.DAT",        "art.zip",
                               "SUB\\INNER.TXT", "sub\\deep\\x.dat",
                               "DATA.TXT",       "EMPTY.TXT",
                               "NOPE.DAT",       "SUB",
                               "SUB\\NOPE",      "NODIR\\X",
                               "..\\GFX.DAT",    "GFX.DAT\\X",
                               "\\GFX.DAT",      "C:\\QUINTARO\\ART.ZIP"};
  std::vector<IssueFile> inMemory;
  for (const auto& [path, bytes] : files) {
    dir.Write(path, bytes);
    inMemory.push_back({path, {bytes.begin(), bytes.end()}});
  }
  dir.Write("HOSTONLY.DAT", "host");
  std::vector<std::string> fromFolder;
  for (const std::string& name : names) fromFolder.push_back(Observe(name));
  EXPECT_EQ(Observe("HOSTONLY.DAT"), "host size 4 then st at 4 code 0");

  ReadIssueFromMemory(std::move(inMemory));
  ResetFileLayer();  // the memory's files stay over a cold start
  for (std::size_t i = 0; i < std::size(names); ++i)
    EXPECT_EQ(Observe(names[i]), fromFolder[i]) << names[i];
  EXPECT_EQ(Observe("HOSTONLY.DAT"), "error 2");  // the folder is not looked at
}

TEST_F(DosFilesTest, OnlyTheFirst79CharactersOfANameCount) {
  const std::string name79(79, 'N');
  dir.Write(name79, "found");
  EXPECT_EQ(ReadAll(name79 + "IGNORED"), "found");
  dir.Write(name79 + "X", "long");
  EXPECT_EQ(OpenError(name79 + "X"), 0);  // the 79-character file, not this one
  EXPECT_EQ(ReadAll(name79 + "X"), "found");
}

TEST_F(DosFilesTest, UnreadableFileIsAccessDenied) {
  if (geteuid() == 0) GTEST_SKIP() << "root reads every file";
  dir.Write("LOCKED.DAT", "x");
  std::filesystem::permissions(dir.path() / "LOCKED.DAT", std::filesystem::perms::none);
  EXPECT_EQ(OpenError("LOCKED.DAT"), kErrorAccessDenied);
}

// Host refusals that a test cannot provoke everywhere (root reads every file).
TEST_F(DosFilesTest, HostErrorsBecomeDosErrors) {
  dir.MakeDirectory("SUB");
  const std::string inSub = (dir.path() / "SUB" / "X.DAT").string();
  const std::string inMissing = (dir.path() / "NODIR" / "X.DAT").string();
  EXPECT_EQ(DosErrorFromErrno(ENOENT, inSub), kErrorFileNotFound);
  EXPECT_EQ(DosErrorFromErrno(ENOENT, inMissing), kErrorPathNotFound);
  EXPECT_EQ(DosErrorFromErrno(EACCES, inSub), kErrorAccessDenied);
  EXPECT_EQ(DosErrorFromErrno(EMFILE, inSub), kErrorTooManyOpenFiles);
  EXPECT_EQ(DosErrorFromErrno(ENOTDIR, inSub), kErrorPathNotFound);
}

TEST_F(DosFilesTest, MoreThanTheHandleLimitIsTooManyOpenFiles) {
  dir.Write("F.DAT", "x");
  std::vector<DosFile> files(kMaxOpenFiles + 1);
  for (int i = 0; i < kMaxOpenFiles; ++i) {
    OpenFile(files[i], "F.DAT");
    ASSERT_EQ(IoResult(), 0) << i;
  }
  OpenFile(files[kMaxOpenFiles], "F.DAT");
  EXPECT_EQ(IoResult(), kErrorTooManyOpenFiles);
  CloseFile(files[0]);
  OpenFile(files[kMaxOpenFiles], "F.DAT");
  EXPECT_EQ(IoResult(), 0);
  for (int i = 1; i <= kMaxOpenFiles; ++i) CloseFile(files[i]);
  EXPECT_EQ(IoResult(), 0);
}

// The host files open in this process, as /proc/self/fd lists them.
std::size_t HostFilesOpen() {
  const std::filesystem::directory_iterator fds("/proc/self/fd");
  return static_cast<std::size_t>(std::distance(begin(fds), end(fds)));
}

TEST_F(DosFilesTest, AColdStartClosesEveryFileAndTheLimitStillHoldsExactly) {
  dir.Write("F.DAT", "x");
  const std::size_t hostFilesBefore = HostFilesOpen();
  std::vector<DosFile> before(kMaxOpenFiles);
  for (DosFile& file : before) OpenFile(file, "F.DAT");
  ASSERT_EQ(IoResult(), 0);

  ResetFileLayer();
  EXPECT_EQ(HostFilesOpen(), hostFilesBefore);
  std::vector<DosFile> after(kMaxOpenFiles);
  for (DosFile& file : after) OpenFile(file, "F.DAT");
  ASSERT_EQ(IoResult(), 0);

  // The variables of before still name handles that now belong to other files:
  // reopening one finds no handle free, and the others are invalid handles
  // that reach none of the files opened since.
  OpenFile(before[0], "F.DAT");
  EXPECT_EQ(IoResult(), kErrorTooManyOpenFiles);
  std::array<std::uint8_t, 1> byte{};
  EXPECT_EQ(BlockRead(before[1], byte), 0);
  EXPECT_EQ(IoResult(), kErrorInvalidHandle);
  CloseFile(before[2]);
  EXPECT_EQ(IoResult(), kErrorInvalidHandle);
  for (DosFile& file : after) {
    EXPECT_EQ(BlockRead(file, byte), 1);
    CloseFile(file);
  }
  EXPECT_EQ(IoResult(), 0);
  EXPECT_EQ(HostFilesOpen(), hostFilesBefore);
}

// A FIFO is no file of an issue, even with a writer at its other end (which
// would have let a blocking open through): it opens as a missing file.
TEST_F(DosFilesTest, AFifoDoesNotOpenEvenWithAWriter) {
  ASSERT_EQ(mkfifo((dir.path() / "PIPE.DAT").c_str(), 0600), 0);
  const int writer = open((dir.path() / "PIPE.DAT").c_str(), O_RDWR);
  ASSERT_GE(writer, 0);
  EXPECT_EQ(OpenError("PIPE.DAT"), kErrorFileNotFound);
  close(writer);
}

TEST_F(DosFilesTest, ReopeningAnOpenFileClosesItFirst) {
  dir.Write("F.DAT", "x");
  DosFile file;
  for (int i = 0; i <= kMaxOpenFiles; ++i) OpenFile(file, "F.DAT");
  EXPECT_EQ(IoResult(), 0);
  CloseFile(file);
}

TEST_F(DosFilesTest, OperationsOnAFileNotOpenLeave103) {
  DosFile file;
  TextFile text;
  String255 line;
  std::array<std::uint8_t, 4> buffer{};
  const std::pair<const char*, std::function<void()>> operations[] = {
      {"BlockRead", [&] { EXPECT_EQ(BlockRead(file, buffer), 0); }},
      {"Seek", [&] { Seek(file, 0); }},
      {"FilePos", [&] { FilePos(file); }},
      {"CloseFile", [&] { CloseFile(file); }},
      {"ReadTextLine", [&] { ReadTextLine(text, line); }},
      {"ReadTextNumber", [&] { EXPECT_EQ(ReadTextNumber(text), 0); }},
      {"TextEof", [&] { EXPECT_TRUE(TextEof(text)); }},
      {"CloseTextFile", [&] { CloseTextFile(text); }},
  };
  for (const auto& [name, operation] : operations) {
    operation();
    EXPECT_EQ(IoResult(), kErrorFileNotOpen) << name;
  }
}

TEST_F(DosFilesTest, PendingCodeBlocksEveryOperationUntilFetched) {
  dir.Write("F.DAT", "0123456789");
  DosFile file;
  OpenFile(file, "MISSING.DAT");
  OpenFile(file, "F.DAT");  // does nothing: 2 is pending
  EXPECT_EQ(file.handle.number, 0);
  EXPECT_EQ(IoResult(), kErrorFileNotFound);  // not overwritten
  EXPECT_EQ(IoResult(), 0);                   // fetching cleared it

  OpenFile(file, "F.DAT");
  ASSERT_EQ(IoResult(), 0);
  std::array<std::uint8_t, 4> buffer{};
  SetIoError(kErrorDeviceWriteFault);  // another device's code blocks files too
  EXPECT_EQ(BlockRead(file, buffer), 0);
  Seek(file, 5);
  CloseFile(file);
  EXPECT_NE(file.handle.number, 0);
  EXPECT_EQ(IoResult(), kErrorDeviceWriteFault);
  EXPECT_EQ(FilePos(file), 0);  // neither the read nor the seek happened
  EXPECT_EQ(BlockRead(file, buffer), 4);
  EXPECT_EQ(buffer[0], '0');
  CloseFile(file);
  EXPECT_EQ(IoResult(), 0);
}

TEST_F(DosFilesTest, IoCheckEndsTheProgramOnAPendingCode) {
  IoCheck("LoadResource");  // nothing pending: goes on
  SetIoError(kErrorFileNotFound);
  EXPECT_EQ(ExitCodeOf([] { IoCheck("LoadResource"); }), kErrorFileNotFound);
  EXPECT_TRUE(std::string(ConsoleTranscript()).ends_with("Runtime error 002 at LoadResource.\n"));
}

TEST_F(DosFilesTest, BlockReadSeekAndFilePos) {
  dir.Write("F.DAT", "0123456789");
  DosFile file;
  OpenFile(file, "F.DAT");
  std::array<std::uint8_t, 4> four{};
  EXPECT_EQ(BlockRead(file, four), 4);
  EXPECT_EQ(std::string(four.begin(), four.end()), "0123");
  EXPECT_EQ(FilePos(file), 4);
  Seek(file, 8);
  std::array<std::uint8_t, 16> sixteen{};
  EXPECT_EQ(BlockRead(file, sixteen), 2);  // a short read is no error
  EXPECT_EQ(sixteen[0], '8');
  EXPECT_EQ(FilePos(file), 10);
  Seek(file, 64000);  // past the end: DOS lets the pointer go there
  EXPECT_EQ(BlockRead(file, sixteen), 0);
  EXPECT_EQ(FilePos(file), 64000);
  CloseFile(file);
  EXPECT_EQ(IoResult(), 0);
}

TEST_F(DosFilesTest, FileModeStartsReadWriteAndKeepsWhatIsSet) {
  EXPECT_EQ(FileMode(), kOpenModeReadWrite);
  FileMode() = kOpenModeReadDenyNone;
  dir.Write("F.DAT", "x");
  EXPECT_EQ(OpenError("F.DAT"), 0);
  EXPECT_EQ(FileMode(), kOpenModeReadDenyNone);
}

// ---- text files ----

class TextFileTest : public DosFilesTest {
 protected:
  void Open(std::string_view contents) {
    dir.Write("T.FAT", contents);
    OpenTextFile(text, "T.FAT");
    ASSERT_EQ(IoResult(), 0);
  }
  std::vector<std::string> LinesUpToEof() {
    std::vector<std::string> lines;
    while (!TextEof(text) && lines.size() < 10) {
      String255 line;
      ReadTextLine(text, line);
      lines.emplace_back(line.view());
    }
    return lines;
  }
  void TearDown() override {
    CloseTextFile(text);
    DosFilesTest::TearDown();
  }

  TextFile text;
};

TEST_F(TextFileTest, LinesEndAtCrAndTheTextAtCtrlZOrTheEnd) {
  struct Case {
    std::string contents;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"MAIN.VGA\r\n0\r\n", {"MAIN.VGA", "0"}},
      {"A\rB\r", {"A", "B"}},
      {"A\r\nB", {"A", "B"}},            // the last line needs no line end
      {"A\nB\r\nC\r\n", {"A\nB", "C"}},  // a lone LF is part of the line
      {"A\r\n\nB\r\n", {"A", "\nB"}},    // only one LF after a CR is skipped
      {"A\r\r\nB\r\n", {"A", "", "B"}},
      {"A\r\nB\x1a"
       "C\r\nD\r\n",
       {"A", "B"}},  // Ctrl-Z ends the text
      {"\x1a"
       "A\r\n",
       {}},
      {"", {}},
      {"A\r\n \r\n", {"A", " "}},  // no trimming
  };
  for (const Case& c : cases) {
    Open(c.contents);
    EXPECT_EQ(LinesUpToEof(), c.lines) << testing::PrintToString(c.contents);
    EXPECT_EQ(IoResult(), 0);
    CloseTextFile(text);
  }
}

TEST_F(TextFileTest, LongLineKeeps255CharactersAndSkipsTheRest) {
  Open(std::string(300, 'x') + "\r\nNEXT\r\n");
  EXPECT_EQ(LinesUpToEof(), (std::vector<std::string>{std::string(255, 'x'), "NEXT"}));
}

TEST_F(TextFileTest, ReadingAtTheEndGivesEmptyLinesAndZerosWithoutError) {
  Open("A\x1a");
  String255 line;
  ReadTextLine(text, line);
  EXPECT_TRUE(TextEof(text));
  ReadTextLine(text, line);
  EXPECT_EQ(line.view(), "");
  EXPECT_EQ(ReadTextNumber(text), 0);
  EXPECT_EQ(IoResult(), 0);
}

TEST_F(TextFileTest, Numbers) {
  struct Case {
    std::string contents;
    std::int32_t value;
    std::uint16_t error;
  };
  const Case cases[] = {
      {"64768\r\n", 64768, 0},
      {"+5", 5, 0},
      {"-7\r\n", -7, 0},
      {"$FA00\r\n", 64000, 0},
      {"$fa00", 64000, 0},
      {"-$10", -16, 0},
      {"70000", 70000, 0},
      {"2147483647", 2147483647, 0},
      {"-2147483648", INT32_MIN, 0},
      {"$FFFFFFFF", -1, 0},  // a 32-bit pattern
      {" \t\r\n\r\n  42 and more\r\n", 42, 0},
      {std::string(32, '0') + "99", 0, 0},  // the first 32 characters count
      {"", 0, 0},
      {"\r\n  \r\n", 0, 0},
      {"\r\n\x1a"
       "5",
       0, 0},
      {"2147483648", 0, kErrorInvalidNumber},
      {"$100000000", 0, kErrorInvalidNumber},
      {"12AB", 0, kErrorInvalidNumber},
      {"$", 0, kErrorInvalidNumber},
      {"-", 0, kErrorInvalidNumber},
      {"+-1", 0, kErrorInvalidNumber},
      {"$G", 0, kErrorInvalidNumber},
      {"MAIN.VGA\r\n", 0, kErrorInvalidNumber},
  };
  for (const Case& c : cases) {
    Open(c.contents);
    EXPECT_EQ(ReadTextNumber(text), c.value) << testing::PrintToString(c.contents);
    EXPECT_EQ(IoResult(), c.error) << testing::PrintToString(c.contents);
    CloseTextFile(text);
  }
}

TEST_F(TextFileTest, NumberSkipsTheRestOfItsLine) {
  // A lone LF ends the run but not the line, so "6" goes with the skipped rest.
  Open("5 junk\r\n1\n6\r\n7");
  EXPECT_EQ(ReadTextNumber(text), 5);
  EXPECT_EQ(ReadTextNumber(text), 1);
  EXPECT_EQ(ReadTextNumber(text), 7);
  EXPECT_TRUE(TextEof(text));
  EXPECT_EQ(IoResult(), 0);
}

TEST_F(TextFileTest, DirectoryRecordsReadAsTheLoaderReadsThem) {
  // Records of name, offset and size; the last one has no line end. A blank line
  // between records makes the next name line be read as a number.
  Open("MAIN.VGA\r\n0\r\n64768\r\nMAG.PAL\r\n$FD00\r\n768\r\n\r\nX.VGA\r\n1\r\n2");
  const auto record = [&] {
    String255 name;
    ReadTextLine(text, name);
    const std::int32_t offset = ReadTextNumber(text);
    const std::int32_t size = ReadTextNumber(text);
    return std::string(name.view()) + "," + std::to_string(offset) + "," + std::to_string(size);
  };
  EXPECT_EQ(record(), "MAIN.VGA,0,64768");
  EXPECT_EQ(record(), "MAG.PAL,64768,768");
  EXPECT_FALSE(TextEof(text));
  EXPECT_EQ(IoResult(), 0);
  record();
  EXPECT_EQ(IoResult(), kErrorInvalidNumber);
}

}  // namespace
}  // namespace platform
