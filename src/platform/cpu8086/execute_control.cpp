// Control transfers: conditional and relative jumps, LOOP and JCXZ, near and
// far calls and returns, INT, INTO and IRET.
#include "platform/cpu8086/instruction.h"

namespace cpu8086 {
namespace {

constexpr std::uint8_t kBreakpointInterrupt = 3;
constexpr std::uint8_t kOverflowInterrupt = 4;

// The conditions of 70h-7Fh, in encoding order, each with its negation next.
bool Condition(const Cpu& cpu, int code) {
  bool result = false;
  switch (code >> 1) {
    case 0: result = cpu.Flag(kOverflow); break;
    case 1: result = cpu.Flag(kCarry); break;
    case 2: result = cpu.Flag(kZero); break;
    case 3: result = cpu.Flag(kCarry) || cpu.Flag(kZero); break;
    case 4: result = cpu.Flag(kSign); break;
    case 5: result = cpu.Flag(kParity); break;
    case 6: result = cpu.Flag(kSign) != cpu.Flag(kOverflow); break;
    default: result = cpu.Flag(kZero) || cpu.Flag(kSign) != cpu.Flag(kOverflow); break;
  }
  return (code & 1) ? !result : result;
}

void JumpBy(Cpu& cpu, std::uint16_t displacement) {
  cpu.r.ip = static_cast<std::uint16_t>(cpu.r.ip + displacement);
}

void ReturnFar(Cpu& cpu, std::uint16_t release) {
  cpu.r.ip = cpu.Pop();
  cpu.r.segments[CS] = cpu.Pop();
  cpu.r.words[SP] = static_cast<std::uint16_t>(cpu.r.words[SP] + release);
}

}  // namespace

Outcome ExecuteControl(Instruction& in, std::uint8_t opcode) {
  Cpu& cpu = in.cpu;
  if (opcode >= 0x70 && opcode <= 0x7F) {
    const std::uint16_t displacement = in.FetchSignedByte();
    if (Condition(cpu, opcode & 0x0F)) JumpBy(cpu, displacement);
    return Outcome::Done;
  }
  std::uint16_t& cx = cpu.r.words[CX];
  switch (opcode) {
    case 0xE0:
    case 0xE1:
    case 0xE2: {  // LOOPNE, LOOPE, LOOP
      const std::uint16_t displacement = in.FetchSignedByte();
      --cx;
      const bool zeroWanted = opcode == 0xE1;
      if (cx != 0 && (opcode == 0xE2 || cpu.Flag(kZero) == zeroWanted)) JumpBy(cpu, displacement);
      return Outcome::Done;
    }
    case 0xE3: {
      const std::uint16_t displacement = in.FetchSignedByte();
      if (cx == 0) JumpBy(cpu, displacement);
      return Outcome::Done;
    }
    case 0xE8: {
      const std::uint16_t displacement = in.FetchWord();
      cpu.Push(cpu.r.ip);
      JumpBy(cpu, displacement);
      return Outcome::Done;
    }
    case 0xE9: JumpBy(cpu, in.FetchWord()); return Outcome::Done;
    case 0xEB: JumpBy(cpu, in.FetchSignedByte()); return Outcome::Done;
    case 0x9A:
    case 0xEA: {
      const std::uint16_t offset = in.FetchWord();
      FarTransfer(cpu, in.FetchWord(), offset, opcode == 0x9A);
      return Outcome::Done;
    }
    case 0xC2: {
      const std::uint16_t release = in.FetchWord();
      cpu.r.ip = cpu.Pop();
      cpu.r.words[SP] = static_cast<std::uint16_t>(cpu.r.words[SP] + release);
      return Outcome::Done;
    }
    case 0xC3: cpu.r.ip = cpu.Pop(); return Outcome::Done;
    case 0xCA: ReturnFar(cpu, in.FetchWord()); return Outcome::Done;
    case 0xCB: ReturnFar(cpu, 0); return Outcome::Done;
    case 0xCC: cpu.Interrupt(kBreakpointInterrupt); return Outcome::Done;
    case 0xCD: cpu.Interrupt(in.FetchByte()); return Outcome::Done;
    case 0xCE:
      if (cpu.Flag(kOverflow)) cpu.Interrupt(kOverflowInterrupt);
      return Outcome::Done;
    case 0xCF:
      ReturnFar(cpu, 0);
      cpu.r.flags = static_cast<std::uint16_t>((cpu.Pop() & kFlagBits) | kFlagsAlwaysSet);
      return Outcome::Done;
    default: return Outcome::Invalid;
  }
}

}  // namespace cpu8086
