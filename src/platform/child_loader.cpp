// Loading a .COM program as DOS did: a PSP at the start of its memory, the
// image right behind it at offset 100h, every segment register on the PSP,
// the stack at the top of the segment with a 0 on it (so that a plain RET
// reaches the INT 20h at PSP:0000), and the registers DOS 5 left.
#include <algorithm>

#include "platform/child_program.h"

namespace platform {
namespace {

using cpu8086::Cpu;

constexpr std::uint8_t kIret = 0xCF;
constexpr std::uint16_t kComEntry = 0x100;
constexpr std::uint16_t kInitialStack = 0xFFFE;
// DOS left these in BP and CX for a .COM program.
constexpr std::uint16_t kInitialBp = 0x091C;
constexpr std::uint16_t kInitialCx = 0x00FF;

// PSP fields.
constexpr std::uint16_t kPspEndOfMemory = 0x02;
constexpr std::uint16_t kPspDosCall = 0x50;  // INT 21h, RETF
constexpr std::uint16_t kPspCommandTail = 0x80;
constexpr std::uint8_t kCarriageReturn = 0x0D;

bool IsExeHeader(std::span<const std::uint8_t> image) {
  return image.size() >= 2 &&
         ((image[0] == 'M' && image[1] == 'Z') || (image[0] == 'Z' && image[1] == 'M'));
}

void SetUpVectors(Cpu& cpu) {
  for (int number = 0; number < 256; ++number) {
    const auto entry = static_cast<std::uint16_t>(kServiceEntries + number);
    cpu.WriteWord(0, static_cast<std::uint16_t>(number * 4), entry);
    cpu.WriteWord(0, static_cast<std::uint16_t>(number * 4 + 2), kBiosSegment);
    cpu.WriteByte(kBiosSegment, entry, kIret);
  }
  cpu.serviceBase = Cpu::Linear(kBiosSegment, kServiceEntries);
}

void BuildPsp(Cpu& cpu, Segment psp) {
  for (std::uint16_t offset = 0; offset < kPspSize; ++offset) cpu.WriteByte(psp, offset, 0);
  cpu.WriteByte(psp, 0, 0xCD);  // INT 20h
  cpu.WriteByte(psp, 1, 0x20);
  cpu.WriteWord(psp, kPspEndOfMemory, kEndOfConventionalMemory);
  cpu.WriteByte(psp, kPspDosCall, 0xCD);
  cpu.WriteByte(psp, kPspDosCall + 1, 0x21);
  cpu.WriteByte(psp, kPspDosCall + 2, 0xCB);
  // The empty command line: length 0, then its CR.
  cpu.WriteByte(psp, kPspCommandTail, 0);
  cpu.WriteByte(psp, kPspCommandTail + 1, kCarriageReturn);
}

}  // namespace

bool LoadComImage(Cpu& cpu, ChildState& child, std::span<const std::uint8_t> image) {
  if (IsExeHeader(image) || image.size() > kMaxComImage) return false;
  SetUpVectors(cpu);
  BuildPsp(cpu, child.psp);
  std::copy(image.begin(), image.end(), cpu.Memory() + Cpu::Linear(child.psp, kComEntry));
  child.blocks[0] = {child.psp, static_cast<std::uint16_t>(kEndOfConventionalMemory - child.psp)};
  child.blockCount = 1;

  cpu8086::Registers& r = cpu.r;
  r = cpu8086::Registers{};
  r.segments = {child.psp, child.psp, child.psp, child.psp};
  r.ip = kComEntry;
  r.words[cpu8086::SP] = kInitialStack;
  cpu.WriteWord(child.psp, kInitialStack, 0);
  r.words[cpu8086::CX] = kInitialCx;
  r.words[cpu8086::DX] = child.psp;
  r.words[cpu8086::BP] = kInitialBp;
  r.words[cpu8086::SI] = kComEntry;
  r.words[cpu8086::DI] = kInitialStack;
  r.flags = cpu8086::kFlagsAlwaysSet | cpu8086::kInterrupt;
  return true;
}

}  // namespace platform
