// Inside the platform only: a program the PC runs for the reader (INT 21h
// AH=4Bh), executed by the 8086 core over the PC's own memory. The core sees
// the PC's devices as a DOS program did: B800h is the text screen, the ports
// are the PC's, and the BIOS and DOS services are answered here. Nothing of it
// reaches the host beyond the screen, the keyboard and reading the issue's
// files.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "platform/console.h"
#include "platform/cpu8086/cpu.h"
#include "platform/dos_files.h"
#include "platform/memory.h"
#include "platform/memory_pool.h"
#include "platform/program_outcome.h"

namespace platform {

// Where the BIOS's 256 service entries lie: every interrupt vector points at
// one, an IRET, reached through F000:E000 + the interrupt's number.
inline constexpr Segment kBiosSegment = 0xF000;
inline constexpr std::uint16_t kServiceEntries = 0xE000;
// The child's memory: its PSP lies above the reader's heap; it owns everything
// up to the end of conventional memory (A000h), as a .COM program does.
inline constexpr Segment kChildSegment = (kPoolSegment * 16 + kPoolSize + kSegmentSize + 15) / 16;
inline constexpr Segment kEndOfConventionalMemory = 0xA000;
inline constexpr std::uint16_t kPspSize = 0x100;
// DOS refuses a .COM image that leaves no room for the PSP in its segment.
inline constexpr std::uint32_t kMaxComImage = kSegmentSize - kPspSize;

// The DOS handles a child can hold: 0-4 the standard devices, the rest files.
inline constexpr int kChildHandles = kFirstFileHandle + kMaxOpenFiles;

struct MemoryBlock {
  Segment start;
  std::uint16_t paragraphs;
};

// A fixed list, as DOS's memory had room for a bounded number of blocks.
inline constexpr std::size_t kMostBlocks = 64;

struct ChildState {
  Segment psp = kChildSegment;
  std::array<MemoryBlock, kMostBlocks> blocks{};  // by start, the program's own first
  std::size_t blockCount = 0;
  std::array<DosFile, kChildHandles> files{};
  bool failed = false;  // ended by a fault or DOS's default handler of one
  int exitCode = 0;
};

// Runs the program `path` names to its end (program.h's RunProgram).
ProgramOutcome RunChildProgram(std::string_view path);
// Runs a .COM image to its end, as RunChildProgram runs the file's bytes.
ProgramOutcome RunComImage(std::span<const std::uint8_t> image);
// program.h's ProgramAtWork, and its reset at power-on (a run a host stopped
// never came back to clear it).
bool ChildAtWork();
void ResetChildWork();

// Builds the PSP, the interrupt vectors and the registers DOS leaves, and
// copies the image to PSP:0100. False for an image that is not a .COM program
// the core can run (an .EXE header, too big).
bool LoadComImage(cpu8086::Cpu& cpu, ChildState& child, std::span<const std::uint8_t> image);

// The services, each answering the interrupt whose entry was reached; the
// caller's registers are in `cpu`, its flags on the stack for the IRET.
void VideoService(cpu8086::Cpu& cpu);                   // INT 10h
void KeyboardService(cpu8086::Cpu& cpu);                // INT 16h
void TimeService(cpu8086::Cpu& cpu);                    // INT 1Ah
void DosService(cpu8086::Cpu& cpu, ChildState& child);  // INT 21h
// INT 21h's file and memory functions: false when AH is neither.
bool DosFileService(cpu8086::Cpu& cpu, ChildState& child);
bool DosMemoryService(cpu8086::Cpu& cpu, ChildState& child);
// Ends the child with an exit code (INT 20h, INT 21h AH=4Ch), or as failed.
void EndChild(cpu8086::Cpu& cpu, ChildState& child, int exitCode);
void FailChild(cpu8086::Cpu& cpu, ChildState& child);

// The processor's time comes in slices of a millisecond of a 4.77 MHz PC's
// (child_program.cpp): this many instructions, or the work charged instead.
inline constexpr std::uint64_t kSliceInstructions = 318;

// Every service charges the processor (Cpu::Charge) for the work it does, so
// that no slice holds the host long whatever a program asks: a byte moved (a
// character written, a byte read or copied, a cell filled) costs an
// instruction, as a string instruction's step did, and a row scrolled costs
// one a cell.
inline constexpr std::uint64_t kRowScrollCost = kTextColumns;
// A file a name's lookup looked at (host_files.h's FilesLookedAt) costs its
// 32-byte directory entry moved, as DOS read one for every file it passed, so
// that looking names up in a folder of thousands of files, or one listed again
// and again, takes the PC's time it cost.
inline constexpr std::uint64_t kFileLookCost = 32;
// Writes to the console as DOS's standard output and the BIOS's teletype did,
// and charges the work.
void ConsoleOutput(cpu8086::Cpu& cpu, std::string_view text);

// A flag as the caller will find it after the service's IRET.
void SetReturnFlag(cpu8086::Cpu& cpu, std::uint16_t bit, bool on);
// Carry clear, or carry set with a DOS error number in AX.
void ReturnResult(cpu8086::Cpu& cpu, std::uint16_t error);

}  // namespace platform
