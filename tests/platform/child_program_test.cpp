// Programs the PC runs (NFO.COM): what they may do through the services, and
// a table of hostile .COM files, each made by a generator here, that must end
// as a run that failed, was refused or was broken off, and never reach the
// host beyond the screen, the keyboard and reading the issue's files.
#include "platform/child_program.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/bios_keyboard.h"
#include "platform/console.h"
#include "platform/host_files.h"
#include "platform/memory.h"
#include "platform/pc.h"
#include "platform/program.h"
#include "tests/support/com_writer.h"
#include "tests/support/fake_host.h"
#include "tests/support/test_files.h"

namespace platform {
namespace {

using fake_host::Host;
using test_support::ComWriter;

constexpr std::uint16_t kCtrlBreak = 0xE046;
constexpr int kAX = 0, kCX = 1, kDX = 2, kBX = 3, kSP = 4;

// The issue folder is a subfolder of the test's folder, so that a name that
// climbs out of it would find the file "X" placed beside it.
struct Issue {
  test_support::TempFolder root;
  Issue() {
    root.Write("issue/keep", "");
    root.Write("X", "outside");
    std::filesystem::current_path(root / "issue");
  }
  ~Issue() { std::filesystem::current_path(std::filesystem::temp_directory_path()); }
  void Write(const std::string& name, const std::vector<std::uint8_t>& bytes) const {
    root.Write("issue/" + name, std::string(bytes.begin(), bytes.end()));
  }
};

struct NfoRun {
  std::string outcome;
  std::optional<int> halt;  // the reader's own end, when the run ended it
};

NfoRun RunNfo(const Issue& issue, const std::vector<std::uint8_t>& image) {
  issue.Write("NFO.COM", image);
  NfoRun run;
  try {
    RunProgram("NFO.COM", "");
  } catch (const ProgramHalt& halt) {
    run.halt = halt.exitCode;
  }
  run.outcome = OutcomeText(ProgramRuns().back().outcome);
  return run;
}

class ChildProgram : public testing::Test {
 protected:
  void SetUp() override {
    fake_host::Reset();
    Host.inputPollLimit = 200;  // a program that never ends is broken off soon
  }
  Issue issue;
};

std::vector<std::uint8_t> OpenThenExitWithTheError(const std::string& name, std::uint8_t ah,
                                                   std::uint8_t al) {
  return ComWriter{}
      .Mov(kAX, static_cast<std::uint16_t>(ah << 8 | al))
      .Address(kDX, name + '\0')
      .Int(0x21)
      .JumpIfNoCarry(4)  // over the exit with the error
      .ExitWithAl()
      .Exit(0)
      .Build();
}

struct Hostile {
  std::string what;
  std::vector<std::uint8_t> (*make)();
  std::string outcome;
  std::optional<int> halt;
};
void PrintTo(const Hostile& h, std::ostream* out) { *out << h.what; }

const Hostile kHostile[] = {
    // Ctrl+Break ends the program alone, as DOS's own handler does; the
    // reader goes on after it.
    {"an endless loop, broken off by Ctrl+Break",
     [] {
       return ComWriter{}.Bytes({0xEB, 0xFE}).Build();
     },
     "break",
     {}},
    // Each call writes the 64 KB before it comes round to where it began, and
    // takes the PC's time that costs.
    {"printing a string without an end, over and over (09h)",
     [] {
       return ComWriter{}
           .Bytes(
               {0x8C, 0xC8, 0x05, 0x00, 0x10, 0x8E, 0xD8})  // mov ax, cs; add ax, 1000h; mov ds, ax
           .Mov(kDX, 0)
           .MovAh(0x09)
           .Bytes({0xCD, 0x21, 0xEB, 0xFA})  // int 21h; jmp back to the mov ah, 09h
           .Build();
     },
     "break",
     {}},
    {"a segment of prefixes, jumped into, broken off by Ctrl+Break",
     [] {
       return ComWriter{}
           .Bytes({0x8C, 0xC8, 0x05, 0x00, 0x10, 0x8E, 0xC0})                    // es = cs + 1000h
           .Bytes({0x31, 0xFF, 0xB9, 0x00, 0x80, 0xB8, 0x26, 0x26, 0xF3, 0xAB})  // 64 KB of 26h
           .Bytes({0x06, 0x57, 0xCB})                                            // to es:0
           .Build();
     },
     "break",
     {}},
    {"creating a file", [] { return OpenThenExitWithTheError("OUT.TXT", 0x3C, 0); }, "ended 5", {}},
    {"opening a file for writing",
     [] { return OpenThenExitWithTheError("NFO.COM", 0x3D, 2); },
     "ended 5",
     {}},
    {"deleting a file", [] { return OpenThenExitWithTheError("NFO.COM", 0x41, 0); }, "ended 5", {}},
    // Not found: 3 when the folder is outside the issue's, 2 when the name is.
    {"opening ..\\X", [] { return OpenThenExitWithTheError("..\\X", 0x3D, 0); }, "ended 3", {}},
    {"opening an absolute host path",
     [] { return OpenThenExitWithTheError("/etc/passwd", 0x3D, 0); },
     "ended 2",
     {}},
    {"opening C:\\X", [] { return OpenThenExitWithTheError("C:\\X", 0x3D, 0); }, "ended 3", {}},
    {"an invalid opcode",
     [] {
       return ComWriter{}.Bytes({0x90, 0x0F}).Build();
     },
     "failed",
     {}},
    {"a 64 KB image", [] { return std::vector<std::uint8_t>(0x10000, 0x90); }, "failed", {}},
    {"an EXE header",
     [] {
       return ComWriter{}.Bytes({'M', 'Z', 0x90, 0x90, 0xC3}).Build();
     },
     "failed",
     {}},
    {"a stack that runs over its own code",
     [] {
       return ComWriter{}.Mov(kSP, 0x200).Mov(kAX, 0x0F0F).Bytes({0x50, 0xEB, 0xFD}).Build();
     },
     "failed",
     {}},
    {"a stack that wraps round its segment",
     [] {
       return ComWriter{}.Mov(kSP, 0x0004).Bytes({0x50, 0x50, 0x50}).Exit(7).Build();
     },
     "ended 7",
     {}},
    {"a divide by 0 (DOS ends it)",
     [] {
       return ComWriter{}.Mov(kBX, 0).Bytes({0xF7, 0xF3}).Exit(0).Build();
     },
     "failed",
     {}},
    {"making itself resident", [] { return ComWriter{}.Int(0x27).Build(); }, "failed", {}},
    {"writing through handle 0",
     [] { return OpenThenExitWithTheError("", 0x40, 0); },
     "ended 5",
     {}},
};

class HostileCom : public ChildProgram, public testing::WithParamInterface<Hostile> {};

TEST_P(HostileCom, EndsTheRunAndTouchesNothing) {
  const Hostile& h = GetParam();
  fake_host::KeyAt(20, kCtrlBreak);
  const NfoRun run = RunNfo(issue, h.make());
  EXPECT_EQ(run.outcome, h.outcome);
  EXPECT_EQ(run.halt, h.halt);
  EXPECT_LE(Host.inputPolls, 21u);  // ended at the break, if not before
  // Nothing was written: the issue folder holds what the test put there.
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(issue.root / "issue")) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"NFO.COM", "keep"}));
  EXPECT_EQ(test_support::ReadFileText(issue.root / "X"), "outside");
}

INSTANTIATE_TEST_SUITE_P(ChildProgram, HostileCom, testing::ValuesIn(kHostile));

TEST_F(ChildProgram, TheLargestImageRuns) {
  std::vector<std::uint8_t> image(0xFF00, 0x90);
  image[0] = 0xC3;  // RET to the INT 20h of the PSP
  EXPECT_EQ(RunNfo(issue, image).outcome, "ended 0");
}

TEST_F(ChildProgram, WritesReachTheConsoleAndTheTextScreen) {
  ConsoleTextMode();
  const auto image = ComWriter{}
                         .MovAh(0x09)
                         .Address(kDX, "Hello$")
                         .Int(0x21)
                         .Mov(kAX, 0x0200)
                         .Mov(kDX, ',')
                         .Int(0x21)
                         .Mov(kAX, 0x0E00 | ' ')
                         .Int(0x10)
                         .Mov(kAX, 0x4000)
                         .Mov(kBX, 1)
                         .Mov(kCX, 5)
                         .Address(kDX, "world")
                         .Int(0x21)
                         // mov ax, B800h; mov es, ax; mov word [es:2*80*2], 1F41h
                         .Mov(kAX, 0xB800)
                         .Bytes({0x8E, 0xC0, 0x26, 0xC7, 0x06, 0x40, 0x01, 0x41, 0x1F})
                         .Exit(0)
                         .Build();
  EXPECT_EQ(RunNfo(issue, image).outcome, "ended 0");
  EXPECT_EQ(ConsoleTranscript(), "Hello, world");
  EXPECT_EQ(Byte(kTextSegment, 2 * 80 * 2), 'A');
  EXPECT_EQ(Byte(kTextSegment, 2 * 80 * 2 + 1), 0x1F);
}

TEST_F(ChildProgram, ReadsTheKeyTheKeyboardGets) {
  fake_host::KeyAt(3, 0x1E);  // A
  const auto image = ComWriter{}.MovAh(0x00).Int(0x16).ExitWithAl().Build();
  EXPECT_EQ(RunNfo(issue, image).outcome, "ended 97");
}

TEST_F(ChildProgram, ReadsAFileOfTheIssueWhateverItsCase) {
  issue.Write("data.txt", {'Q', 'U', 'I', 'N', 'T'});
  const auto image = ComWriter{}
                         .Mov(kAX, 0x3D00)
                         .Address(kDX, "DATA.TXT\0")
                         .Int(0x21)
                         .Bytes({0x89, 0xC3})  // mov bx, ax
                         .Mov(kAX, 0x3F00)
                         .Mov(kCX, 100)
                         .Address(kDX, std::string(8, '\0'))
                         .Int(0x21)
                         .Bytes({0x89, 0xC1})  // mov cx, ax
                         .Bytes({0x53})
                         .Mov(kBX, 1)
                         .MovAh(0x40)
                         .Int(0x21)
                         .Bytes({0x5B})  // echo it
                         .Mov(kAX, 0x4202)
                         .Mov(kCX, 0)
                         .Mov(kDX, 0)
                         .Int(0x21)  // seek to the end
                         .ExitWithAl()
                         .Build();
  EXPECT_EQ(RunNfo(issue, image).outcome, "ended 5");
  EXPECT_EQ(ConsoleTranscript(), "QUINT");
  // It never closes the file: DOS does when it ends, so handles never run out.
  for (int run = 0; run < kMaxOpenFiles; ++run) EXPECT_EQ(RunNfo(issue, image).outcome, "ended 5");
}

// `first`, then 100h paragraphs asked for: ends with 2 when it got them, 1
// when not.
std::vector<std::uint8_t> AllocatingAfter(ComWriter first) {
  return first.MovAh(0x48).Mov(kBX, 0x100).Int(0x21).JumpIfNoCarry(5).Exit(1).Exit(2).Build();
}

// A .COM program owns all memory at first; ES is its PSP, its own block.
TEST_F(ChildProgram, AllocatesOnceItHasShrunkOrFreedItsOwnBlock) {
  EXPECT_EQ(RunNfo(issue, AllocatingAfter(ComWriter{})).outcome, "ended 1");
  EXPECT_EQ(
      RunNfo(issue, AllocatingAfter(ComWriter{}.Mov(kBX, 0x1000).MovAh(0x4A).Int(0x21))).outcome,
      "ended 2");
  EXPECT_EQ(RunNfo(issue, AllocatingAfter(ComWriter{}.MovAh(0x49).Int(0x21))).outcome, "ended 2");
}

// The processor keeps a 4.77 MHz PC's pace, 318 instructions a millisecond,
// so a program that never waits still moves the PC's time on.
TEST_F(ChildProgram, InstructionsTakeThePcsTimeAtAFixedPace) {
  const auto image = ComWriter{}.Mov(kCX, 31800).Bytes({0xE2, 0xFE}).Exit(0).Build();  // loop $
  EXPECT_EQ(RunNfo(issue, image).outcome, "ended 0");
  EXPECT_NEAR(static_cast<double>(Host.micros), 100'000, 1'000);
}

// 64 KB of line feeds written at once: the screen scrolls once, and the
// program goes on as late as a PC that scrolled 65535 times would.
TEST_F(ChildProgram, AServicesWorkTakesThePcsTime) {
  Host.inputPollLimit = 100'000;
  const auto image = ComWriter{}
                         .Bytes({0x8C, 0xC8, 0x05, 0x00, 0x10, 0x8E,
                                 0xC0})        // mov ax, cs; add ax, 1000h; mov es, ax
                         .Bytes({0x31, 0xFF})  // xor di, di
                         .Mov(kCX, 0xFFFF)
                         .Mov(kAX, '\n')
                         .Bytes({0xF3, 0xAA, 0x06, 0x1F})  // rep stosb; push es; pop ds
                         .Mov(kDX, 0)
                         .Mov(kBX, 1)
                         .Mov(kCX, 0xFFFF)
                         .MovAh(0x40)
                         .Int(0x21)
                         .Exit(0)
                         .Build();
  EXPECT_EQ(RunNfo(issue, image).outcome, "ended 0");
  // Each byte stored by the REP STOSB and written, each row scrolled.
  const std::uint64_t work = 0xFFFF * (2 + kTextColumns);
  EXPECT_NEAR(static_cast<double>(Host.micros), static_cast<double>(work * 1000 / 318), 10'000);
}

// Programs that seek names over and over in a folder of many files: however
// the names fall, the files the lookups look at are paid for out of the
// program's slices, so a slice holds the host for its share and no more. The
// folder was written just now, so its listing may be stale within its clock's
// tick and every name it lacks lists it again.
struct LookupLoop {
  std::string what;
  std::vector<std::uint8_t> (*make)();
};
void PrintTo(const LookupLoop& loop, std::ostream* out) { *out << loop.what; }

constexpr int kManyFiles = 500;

std::vector<std::uint8_t> AttributesOfForEver(const std::string& name) {
  // mov ax, 4300h; mov dx, name; int 21h; jmp back to the mov
  return ComWriter{}
      .Mov(kAX, 0x4300)
      .Address(kDX, name + '\0')
      .Int(0x21)
      .Bytes({0xEB, 0xF6})
      .Build();
}

const LookupLoop kLookupLoops[] = {
    {"a name the folder lacks", [] { return AttributesOfForEver("NONE.TXT"); }},
    {"a name the folder holds", [] { return AttributesOfForEver("F0250.TXT"); }},
    {"a name in a folder the folder lacks", [] { return AttributesOfForEver("NONE\\F0250.TXT"); }},
    {"opening and closing a file",
     [] {
       return ComWriter{}
           .Mov(kAX, 0x3D00)
           .Address(kDX, std::string("F0250.TXT") + '\0')
           .Int(0x21)
           .Bytes({0x89, 0xC3})  // mov bx, ax
           .MovAh(0x3E)
           .Int(0x21)
           .Bytes({0xEB, 0xF0})  // back to the open
           .Build();
     }},
};

class LookupLoops : public ChildProgram, public testing::WithParamInterface<LookupLoop> {};

TEST_P(LookupLoops, LookAtNoMoreFilesThanTheirSlicesPayFor) {
  for (int i = 0; i < kManyFiles; ++i) {
    issue.Write("F" + std::string(4 - std::to_string(i).size(), '0') + std::to_string(i) + ".TXT",
                {});
  }
  const std::uint64_t before = FilesLookedAt();
  EXPECT_EQ(RunNfo(issue, GetParam().make()).outcome, "break");
  const std::uint64_t lookedAt = FilesLookedAt() - before;
  const std::uint64_t slices = Host.inputPolls;
  // The lookups went on all run long, and took no more than the slices had.
  // Beyond that: the reader's own lookup of NFO.COM, and the last call, which
  // may overrun its slice; each at most a listing of the folder, a name sought
  // and the file checked.
  EXPECT_GE(lookedAt, slices);
  const std::uint64_t paidFor = (slices + 1) * kSliceInstructions / kFileLookCost;
  constexpr std::uint64_t kOneCall = kManyFiles + 2 + 3;  // NFO.COM and "keep" are listed too
  EXPECT_LE(lookedAt, paidFor + 2 * kOneCall);
}

INSTANTIATE_TEST_SUITE_P(ChildProgram, LookupLoops, testing::ValuesIn(kLookupLoops));

TEST_F(ChildProgram, ABreakPressedBeforeTheRunWasTheReadersAndIsDropped) {
  NotifyKey(kCtrlBreak, true);
  NotifyKey(kCtrlBreak, false);
  fake_host::KeyAt(3, 0x1E);  // A
  const NfoRun run = RunNfo(issue, ComWriter{}.MovAh(0x00).Int(0x16).ExitWithAl().Build());
  EXPECT_EQ(run.outcome, "ended 97");
  EXPECT_EQ(run.halt, std::nullopt);
}

TEST_F(ChildProgram, AHookedVectorIsCalledAndTheOldOneStillServes) {
  // Point INT 60h at a handler (mov al, 42; iret) behind the code, then call it.
  const auto image = ComWriter{}
                         .Mov(kAX, 0x2560)
                         .Address(kDX, std::string{'\xB0', 42, '\xCF'})
                         .Int(0x21)
                         .Int(0x60)
                         .ExitWithAl()
                         .Build();
  EXPECT_EQ(RunNfo(issue, image).outcome, "ended 42");
}

}  // namespace
}  // namespace platform
