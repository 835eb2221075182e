// Running a program: INT 21h AH=4Bh AL=0 as the reader's SwapVectors and Exec
// used it. The file is found through the same lookup as every file of the
// issue and read whole; a .COM image then runs on the 8086 core in slices,
// and between slices the host gets its turn, as in any busy loop of the PC.
#include "platform/child_program.h"

#include <algorithm>
#include <array>
#include <limits>
#include <optional>

#include "platform/bios_keyboard.h"
#include "platform/clock.h"
#include "platform/dos_files.h"
#include "platform/host_files.h"
#include "platform/host_seam.h"
#include "platform/ports.h"
#include "platform/retrace.h"

namespace platform {
namespace {

using cpu8086::Cpu;
using cpu8086::RunEnd;

// The processor keeps a period PC's pace on every clock: an 8088 at 4.77 MHz
// (the 14.31818 MHz crystal divided by three), taking 15 clocks an instruction
// on average, so 318 instructions are a millisecond of the PC's time. A
// slice is that millisecond. Between slices the PC takes input, as the
// keyboard interrupt broke into any loop: the host waits for input until the
// next slice is due, so a program that never asks for a key still sees
// Ctrl-Break and a headless script goes on, and on the virtual clock a
// program that never waits still moves time on. The host is only ever called
// between slices, never from inside the processor: a service that must wait
// for a key makes the slice end and is asked again after the wait.
constexpr std::uint64_t kProcessorHz = 4'772'727;
constexpr std::uint64_t kClocksPerInstruction = 15;
constexpr std::uint64_t kSliceMicros = 1000;
static_assert(kSliceInstructions ==
              kProcessorHz / kClocksPerInstruction * kSliceMicros / 1'000'000);
// The largest file worth reading: a bigger one is no .COM image anyway.
constexpr std::uint32_t kLargestImage = kMaxComImage + 1;
constexpr std::uint16_t kInputStatusPort = 0x3DA;

// INT 21h's functions that read the keyboard or ask whether a key waits.
bool IsConsoleInput(std::uint8_t function) {
  return function == 0x01 || (function >= 0x06 && function <= 0x08) ||
         (function >= 0x0A && function <= 0x0C);
}

class ChildMachine final : public cpu8086::Machine {
 public:
  explicit ChildMachine(ChildState& child) : child_(child) {}

  void StartSlice(const Cpu& cpu) {
    cpu_ = &cpu;
    askedForInput_ = false;
    sliceStart_ = Microseconds();
    sliceSpent_ = cpu.InstructionsSpent();
  }

  // The retrace bit follows the program's own time, which its instructions
  // (and the work of the services it called) move on within a slice; the
  // other ports are the PC's.
  std::uint8_t PortIn(std::uint16_t port) override {
    if (port != kInputStatusPort) return platform::PortIn(port);
    const std::uint64_t micros =
        sliceStart_ + (cpu_->InstructionsSpent() - sliceSpent_) * kSliceMicros / kSliceInstructions;
    return micros - FrameStart(FrameAt(micros)) < kRetraceMicros ? kRetraceBit : 0;
  }
  void PortOut(std::uint16_t port, std::uint8_t value) override { platform::PortOut(port, value); }

  // Whether the program asked for a key in this slice (read, peek or status).
  bool AskedForInput() const { return askedForInput_; }

  void Service(Cpu& cpu, std::uint8_t number) override {
    if (number == 0x16 || (number == 0x21 && IsConsoleInput(cpu.ByteRegister(cpu8086::AH)))) {
      askedForInput_ = true;
    }
    const std::uint64_t lookedAt = FilesLookedAt();
    switch (number) {
      case 0x10: VideoService(cpu); break;
      case 0x16: KeyboardService(cpu); break;
      case 0x1A: TimeService(cpu); break;
      case 0x20: EndChild(cpu, child_, 0); break;
      case 0x21: DosService(cpu, child_); break;
      // DOS's own handlers of a divide error, Ctrl-C and a critical error end
      // the program; so does making it resident, which this PC cannot keep.
      case 0x00:
      case 0x23:
      case 0x24:
      case 0x27: FailChild(cpu, child_); break;
      default: break;  // an interrupt nobody serves returns at once
    }
    // Whichever service sought a name pays for the files it looked at.
    cpu.Charge((FilesLookedAt() - lookedAt) * kFileLookCost);
  }

 private:
  ChildState& child_;
  const Cpu* cpu_ = nullptr;
  std::uint64_t sliceStart_ = 0;
  std::uint64_t sliceSpent_ = 0;
  bool askedForInput_ = false;
};

// Set after each slice; cleared when the run ends.
bool AtWork = false;

// The file's first bytes, through the file layer as the reader reads its own
// files; none when it cannot be opened or read.
std::optional<std::span<const std::uint8_t>> ReadImage(std::string_view path) {
  static std::array<std::uint8_t, kLargestImage> image;
  DosFile file;
  OpenFile(file, path);
  const std::uint16_t length = BlockRead(file, image);
  CloseFile(file);
  if (IoResult() != 0) return std::nullopt;
  return std::span(image).first(length);
}

// DOS closed the files a program left open when it ended.
void CloseFiles(ChildState& child) {
  for (DosFile& file : child.files) {
    if (file.handle.number != 0) CloseFile(file);
  }
  IoResult();
}

ProgramOutcome RunSlices(Cpu& cpu, ChildMachine& machine, const ChildState& child) {
  // Work charged beyond a slice is owed by the slices after it, which run
  // nothing until it is paid: a long service takes the PC's time it cost.
  std::uint64_t owed = 0;
  for (;;) {
    const std::uint64_t budget = kSliceInstructions - std::min(owed, kSliceInstructions);
    owed -= kSliceInstructions - budget;
    machine.StartSlice(cpu);
    const std::uint64_t before = cpu.InstructionsSpent();
    const RunEnd end = budget == 0 ? RunEnd::SliceDone : cpu.Run(budget);
    const std::uint64_t spent = cpu.InstructionsSpent() - before;
    if (spent > budget) owed += spent - budget;
    AtWork = end == RunEnd::SliceDone && !machine.AskedForInput();
    if (end == RunEnd::Stopped) {
      return {child.failed ? ProgramResult::Failed : ProgramResult::Ended, child.exitCode};
    }
    if (end == RunEnd::InvalidOpcode) return {ProgramResult::Failed, 0};
    // DOS's own Ctrl-Break handler is in place while the program runs: a break
    // ends the program, and the reader goes on after it.
    if (TakeBreak()) return {ProgramResult::Broken, 0};
    const bool waitsForKey = end == RunEnd::Waiting;
    host::Idle(host::IdleReason::Input, waitsForKey ? std::numeric_limits<std::uint64_t>::max()
                                                    : Microseconds() + kSliceMicros);
  }
}

}  // namespace

ProgramOutcome RunComImage(std::span<const std::uint8_t> image) {
  ChildState child;
  ChildMachine machine(child);
  Cpu cpu(Ram.data(), machine);
  if (!LoadComImage(cpu, child, image)) return {ProgramResult::Failed, 0};
  const ProgramOutcome outcome = RunSlices(cpu, machine, child);
  AtWork = false;
  CloseFiles(child);
  return outcome;
}

bool ChildAtWork() { return AtWork; }

void ResetChildWork() { AtWork = false; }

ProgramOutcome RunChildProgram(std::string_view path) {
  // The reader's pending error code is its run-time library's, which DOS and
  // the program never saw: it is put aside for the run and kept. So is a
  // Ctrl-Break pressed before the reader swapped its handlers out: it was
  // the reader's, and the reader is done reading keys.
  const std::uint16_t readersError = IoResult();
  TakeBreak();
  const auto image = ReadImage(path);
  const ProgramOutcome outcome =
      image ? RunComImage(*image) : ProgramOutcome{ProgramResult::Missing, 0};
  SetIoError(readersError);
  return outcome;
}

}  // namespace platform
