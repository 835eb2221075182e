// Running a program: INT 21h AH=4Bh AL=0 as the reader's SwapVectors and Exec
// used it. The file is found through the same lookup as every file of the
// issue and read whole; a .COM image then runs on the 8086 core in slices,
// and between slices the host gets its turn, as in any busy loop of the PC.
#include "platform/child_program.h"

#include <array>
#include <limits>
#include <optional>

#include "platform/bios_keyboard.h"
#include "platform/clock.h"
#include "platform/dos_files.h"
#include "platform/host_seam.h"
#include "platform/ports.h"
#include "platform/program.h"
#include "platform/retrace.h"

namespace platform {
namespace {

using cpu8086::Cpu;
using cpu8086::RunEnd;

// A slice is a millisecond of the emulated PC's time, in which it executes up
// to 50 000 instructions: about a fast 486's pace. Between slices the PC takes
// input, as the keyboard interrupt broke into any loop: the host waits for
// input until the next slice is due, so a program that never asks for a key
// still sees Ctrl-Break, and a headless script goes on. The host is only ever
// called between slices, never from inside the processor: a service that must
// wait for a key makes the slice end and is asked again after the wait.
constexpr std::uint64_t kSliceMicros = 1000;
constexpr std::uint64_t kInstructionsPerMicro = 50;
constexpr std::uint64_t kSliceInstructions = kSliceMicros * kInstructionsPerMicro;
// The largest file worth reading: a bigger one is no .COM image anyway.
constexpr std::uint32_t kLargestImage = kMaxComImage + 1;
constexpr std::uint16_t kInputStatusPort = 0x3DA;

class ChildMachine final : public cpu8086::Machine {
 public:
  explicit ChildMachine(ChildState& child) : child_(child) {}

  void StartSlice(const Cpu& cpu) {
    cpu_ = &cpu;
    sliceStart_ = Microseconds();
    sliceInstructions_ = cpu.InstructionsExecuted();
  }

  // The retrace bit follows the program's own time, which its instructions
  // move on within a slice; the other ports are the PC's.
  std::uint8_t PortIn(std::uint16_t port) override {
    if (port != kInputStatusPort) return platform::PortIn(port);
    const std::uint64_t micros =
        sliceStart_ + (cpu_->InstructionsExecuted() - sliceInstructions_) / kInstructionsPerMicro;
    return micros - FrameStart(FrameAt(micros)) < kRetraceMicros ? kRetraceBit : 0;
  }
  void PortOut(std::uint16_t port, std::uint8_t value) override { platform::PortOut(port, value); }

  void Service(Cpu& cpu, std::uint8_t number) override {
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
  }

 private:
  ChildState& child_;
  const Cpu* cpu_ = nullptr;
  std::uint64_t sliceStart_ = 0;
  std::uint64_t sliceInstructions_ = 0;
};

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
  for (;;) {
    machine.StartSlice(cpu);
    switch (cpu.Run(kSliceInstructions)) {
      case RunEnd::Stopped:
        return {child.failed ? ProgramResult::Failed : ProgramResult::Ended, child.exitCode};
      case RunEnd::InvalidOpcode: return {ProgramResult::Failed, 0};
      case RunEnd::Waiting:
        CheckBreak();
        host::Idle(host::IdleReason::Input, std::numeric_limits<std::uint64_t>::max());
        break;
      case RunEnd::SliceDone:
      case RunEnd::Halted:
        CheckBreak();
        host::Idle(host::IdleReason::Input, Microseconds() + kSliceMicros);
        break;
    }
  }
}

}  // namespace

ProgramOutcome RunComImage(std::span<const std::uint8_t> image) {
  ChildState child;
  ChildMachine machine(child);
  Cpu cpu(Ram.data(), machine);
  if (!LoadComImage(cpu, child, image)) return {ProgramResult::Failed, 0};
  const ProgramOutcome outcome = RunSlices(cpu, machine, child);
  CloseFiles(child);
  return outcome;
}

ProgramOutcome RunChildProgram(std::string_view path) {
  // The reader's pending error code is its run-time library's, which DOS and
  // the program never saw: it is put aside for the run and kept.
  const std::uint16_t readersError = IoResult();
  const auto image = ReadImage(path);
  const ProgramOutcome outcome =
      image ? RunComImage(*image) : ProgramOutcome{ProgramResult::Missing, 0};
  SetIoError(readersError);
  return outcome;
}

}  // namespace platform
