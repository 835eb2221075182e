// Issue folders from strangers: what the readers' DOS open must refuse without
// blocking (FIFOs, devices) and links that lead out of the issue folder, next
// to the links that stay inside it and still open.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <array>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/dos_files.h"
#include "platform/program.h"
#include "tests/support/com_writer.h"
#include "tests/support/fake_host.h"
#include "tests/support/test_files.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

struct Folders {
  const test_support::TempFolder& issue;
  const test_support::TempFolder& outside;  // beside it: what a link may point at
};

struct HostileEntry {
  const char* what;
  std::function<void(const Folders&)> make;
  std::string dosName;
  std::uint16_t error;   // 0: opens
  std::string contents;  // read when it opens
  friend void PrintTo(const HostileEntry& c, std::ostream* out) { *out << c.what; }
};

std::string CaseName(const ::testing::TestParamInfo<HostileEntry>& info) { return info.param.what; }

void Link(const fs::path& target, const fs::path& link) { fs::create_symlink(target, link); }

class HostileEntryTest : public ::testing::TestWithParam<HostileEntry> {
 protected:
  void SetUp() override {
    outside.Write("secret.txt", "secret");
    issue.Write("REAL.TXT", "real");
    issue.Write("SUB/INNER.TXT", "inner");
    issue.Enter();  // the emulated C:\QUINTARO
    fake_host::Reset();
    ResetFileLayer();
  }

  test_support::TempFolder issue;
  test_support::TempFolder outside;
};

TEST_P(HostileEntryTest, OpensOnlyRegularFilesInsideTheIssueFolder) {
  const HostileEntry& c = GetParam();
  c.make({issue, outside});
  DosFile file;
  OpenFile(file, c.dosName);
  EXPECT_EQ(IoResult(), c.error);
  if (c.error != 0) return;
  std::array<std::uint8_t, 64> buffer{};
  const std::uint16_t count = BlockRead(file, buffer);
  EXPECT_EQ(std::string(buffer.begin(), buffer.begin() + count), c.contents);
  CloseFile(file);
}

// INT 21h AX=4300h, a name's attributes, answers as the open of the name does.
TEST_P(HostileEntryTest, AttributesAnswerAsTheOpenDoes) {
  const HostileEntry& c = GetParam();
  c.make({issue, outside});
  constexpr int kAX = 0, kDX = 2;
  const std::vector<std::uint8_t> program = test_support::ComWriter{}
                                                .Mov(kAX, 0x4300)
                                                .Address(kDX, c.dosName + '\0')
                                                .Int(0x21)
                                                .JumpIfNoCarry(4)  // over the exit with the error
                                                .ExitWithAl()
                                                .Exit(0)
                                                .Build();
  issue.Write("NFO.COM", std::string(program.begin(), program.end()));
  RunProgram("NFO.COM", "");
  EXPECT_EQ(OutcomeText(ProgramRuns().back().outcome), "ended " + std::to_string(c.error));
}

INSTANTIATE_TEST_SUITE_P(
    Strangers, HostileEntryTest,
    ::testing::Values(
        HostileEntry{"Fifo", [](const Folders& f) { mkfifo((f.issue / "GFX.FAT").c_str(), 0600); },
                     "GFX.FAT", kErrorFileNotFound},
        HostileEntry{"LinkToADevice",
                     [](const Folders& f) { Link("/dev/zero", f.issue / "GFX.FAT"); }, "GFX.FAT",
                     kErrorFileNotFound},
        HostileEntry{"LinkToAFileOutside",
                     [](const Folders& f) { Link(f.outside / "secret.txt", f.issue / "LINK"); },
                     "LINK", kErrorFileNotFound},
        HostileEntry{"RelativeLinkClimbingOut",
                     [](const Folders& f) {
                       Link(fs::path("..") / f.outside.path().filename() / "secret.txt",
                            f.issue / "LINK");
                     },
                     "LINK", kErrorFileNotFound},
        HostileEntry{"FolderLinkLeadingOut",
                     [](const Folders& f) { Link(f.outside.path(), f.issue / "DIR"); },
                     "DIR\\SECRET.TXT", kErrorFileNotFound},
        HostileEntry{"LinkInsideTheFolder",
                     [](const Folders& f) { Link("REAL.TXT", f.issue / "LINK"); }, "LINK", 0,
                     "real"},
        HostileEntry{"FolderLinkInsideTheFolder",
                     [](const Folders& f) { Link("SUB", f.issue / "DIR"); }, "DIR\\INNER.TXT", 0,
                     "inner"}),
    CaseName);

}  // namespace
}  // namespace platform
