// Opcodes 80h-FFh that are neither groups, string instructions nor control
// transfers: moves, exchanges, TEST, LEA/LDS/LES, the flag instructions,
// ENTER/LEAVE, XLAT, AAM/AAD, port I/O and the coprocessor escapes.
#include <utility>

#include "platform/cpu8086/alu.h"
#include "platform/cpu8086/instruction.h"

namespace cpu8086 {
namespace {

constexpr int kAnd = 4;
constexpr std::uint8_t kDivideErrorInterrupt = 0;
constexpr std::uint16_t kLowFlags = kSign | kZero | kAuxCarry | kParity | kCarry;

void Test(Instruction& in, std::uint16_t a, std::uint16_t b, bool word) {
  Arithmetic(in.cpu, kAnd, a, b, word);
}

void Exchange(Instruction& in, bool word) {
  const Operand op = in.DecodeModrm();
  const std::uint16_t a = in.Read(op, word);
  in.Write(op, word, in.Register(in.Reg(), word));
  in.SetRegister(in.Reg(), word, a);
}

void Move(Instruction& in, std::uint8_t opcode) {
  const bool word = (opcode & 1) != 0;
  const Operand op = in.DecodeModrm();
  if (opcode & 2) {
    in.SetRegister(in.Reg(), word, in.Read(op, word));
  } else {
    in.Write(op, word, in.Register(in.Reg(), word));
  }
}

// 8Ch/8Eh: the 8086 reads only the low two bits of the reg field, so 4-7 are
// copies of ES, CS, SS, DS; and it loads CS as any other (a jump).
int SegmentField(const Instruction& in) { return in.Reg() & 3; }

// C4h/C5h: a far pointer from memory into a register and ES or DS.
Outcome LoadPointer(Instruction& in, SegmentRegister segment) {
  const Operand op = in.DecodeModrm();
  if (op.isRegister) return Outcome::Invalid;
  in.cpu.r.words[in.Reg()] = in.cpu.ReadWord(op.segment, op.offset);
  in.cpu.r.segments[segment] =
      in.cpu.ReadWord(op.segment, static_cast<std::uint16_t>(op.offset + 2));
  return Outcome::Done;
}

void Enter(Instruction& in) {
  Cpu& cpu = in.cpu;
  const std::uint16_t size = in.FetchWord();
  const int level = in.FetchByte() & 31;
  cpu.Push(cpu.r.words[BP]);
  const std::uint16_t frame = cpu.r.words[SP];
  if (level > 0) {
    for (int i = 1; i < level; ++i) {
      cpu.r.words[BP] = static_cast<std::uint16_t>(cpu.r.words[BP] - 2);
      cpu.Push(cpu.ReadWord(cpu.r.segments[SS], cpu.r.words[BP]));
    }
    cpu.Push(frame);
  }
  cpu.r.words[BP] = frame;
  cpu.r.words[SP] = static_cast<std::uint16_t>(cpu.r.words[SP] - size);
}

Outcome InOut(Instruction& in, std::uint8_t opcode) {
  Cpu& cpu = in.cpu;
  const bool word = (opcode & 1) != 0;
  const std::uint16_t port = (opcode & 8) ? cpu.r.words[DX] : in.FetchByte();
  if (opcode & 2) {
    cpu.machine().PortOut(port, cpu.ByteRegister(AX));
    if (word) cpu.machine().PortOut(static_cast<std::uint16_t>(port + 1), cpu.ByteRegister(4));
  } else {
    cpu.SetByteRegister(AX, cpu.machine().PortIn(port));
    if (word) cpu.SetByteRegister(4, cpu.machine().PortIn(static_cast<std::uint16_t>(port + 1)));
  }
  return Outcome::Done;
}

Outcome Flags(Cpu& cpu, std::uint8_t opcode) {
  switch (opcode) {
    case 0xF5: cpu.SetFlag(kCarry, !cpu.Flag(kCarry)); break;
    case 0xF8: cpu.SetFlag(kCarry, false); break;
    case 0xF9: cpu.SetFlag(kCarry, true); break;
    case 0xFA: cpu.SetFlag(kInterrupt, false); break;
    case 0xFB: cpu.SetFlag(kInterrupt, true); break;
    case 0xFC: cpu.SetFlag(kDirection, false); break;
    case 0xFD: cpu.SetFlag(kDirection, true); break;
    default: return Outcome::Invalid;  // none is left: F0h-F3h are prefixes
  }
  return Outcome::Done;
}

Outcome Other(Instruction& in, std::uint8_t opcode) {
  Cpu& cpu = in.cpu;
  auto& w = cpu.r.words;
  switch (opcode) {
    case 0x84:
    case 0x85: {
      const bool word = opcode & 1;
      const Operand op = in.DecodeModrm();
      Test(in, in.Read(op, word), in.Register(in.Reg(), word), word);
      return Outcome::Done;
    }
    case 0x86:
    case 0x87: Exchange(in, opcode & 1); return Outcome::Done;
    case 0x8C: {
      const Operand op = in.DecodeModrm();
      in.Write(op, true, cpu.r.segments[SegmentField(in)]);
      return Outcome::Done;
    }
    case 0x8D: {
      const Operand op = in.DecodeModrm();
      if (op.isRegister) return Outcome::Invalid;
      w[in.Reg()] = op.offset;
      return Outcome::Done;
    }
    case 0x8E: {
      const Operand op = in.DecodeModrm();
      cpu.r.segments[SegmentField(in)] = in.ReadWord(op);
      return Outcome::Done;
    }
    case 0x8F: {  // the 8086 ignores the reg field of POP r/m and MOV r/m, imm
      const Operand op = in.DecodeModrm();
      in.Write(op, true, cpu.Pop());
      return Outcome::Done;
    }
    case 0x98:
      w[AX] = static_cast<std::uint16_t>(static_cast<std::int8_t>(cpu.ByteRegister(AX)));
      return Outcome::Done;
    case 0x99: w[DX] = (w[AX] & 0x8000) ? 0xFFFF : 0; return Outcome::Done;
    case 0x9B: return Outcome::Done;  // WAIT: no coprocessor to wait for
    case 0x9C:
      cpu.Push(static_cast<std::uint16_t>(cpu.r.flags | kFlagsAlwaysSet));
      return Outcome::Done;
    case 0x9D:
      cpu.r.flags = static_cast<std::uint16_t>((cpu.Pop() & kFlagBits) | kFlagsAlwaysSet);
      return Outcome::Done;
    case 0x9E:
      cpu.r.flags = static_cast<std::uint16_t>((cpu.r.flags & ~kLowFlags) |
                                               (cpu.ByteRegister(4) & kLowFlags));
      return Outcome::Done;
    case 0x9F: cpu.SetByteRegister(4, static_cast<std::uint8_t>(cpu.r.flags)); return Outcome::Done;
    case 0xA0:
    case 0xA1:
    case 0xA2:
    case 0xA3: {
      const bool word = opcode & 1;
      const Operand op{.segment = in.DataSegment(DS), .offset = in.FetchWord()};
      if (opcode & 2) {
        in.Write(op, word, in.Register(AX, word));
      } else {
        in.SetRegister(AX, word, in.Read(op, word));
      }
      return Outcome::Done;
    }
    case 0xA8: Test(in, cpu.ByteRegister(AX), in.FetchByte(), false); return Outcome::Done;
    case 0xA9: Test(in, w[AX], in.FetchWord(), true); return Outcome::Done;
    case 0xC4: return LoadPointer(in, ES);
    case 0xC5: return LoadPointer(in, DS);
    case 0xC6:
    case 0xC7: {
      const bool word = opcode & 1;
      const Operand op = in.DecodeModrm();
      in.Write(op, word, word ? in.FetchWord() : in.FetchByte());
      return Outcome::Done;
    }
    case 0xC8: Enter(in); return Outcome::Done;
    case 0xC9:
      w[SP] = w[BP];
      w[BP] = cpu.Pop();
      return Outcome::Done;
    case 0xD4:
      if (!AsciiAdjustMultiply(cpu, in.FetchByte())) cpu.Interrupt(kDivideErrorInterrupt);
      return Outcome::Done;
    case 0xD5: AsciiAdjustDivide(cpu, in.FetchByte()); return Outcome::Done;
    case 0xD7: {
      const auto offset = static_cast<std::uint16_t>(w[BX] + cpu.ByteRegister(AX));
      cpu.SetByteRegister(AX, cpu.ReadByte(in.DataSegment(DS), offset));
      return Outcome::Done;
    }
    case 0xF4: cpu.Halt(); return Outcome::Done;
    default: return Flags(cpu, opcode);
  }
}

}  // namespace

Outcome ExecuteHigh(Instruction& in, std::uint8_t opcode) {
  Cpu& cpu = in.cpu;
  switch (opcode >> 3) {
    case 0x12: {  // 90h-97h: XCHG AX, reg (90h, with itself, is NOP)
      std::swap(cpu.r.words[AX], cpu.r.words[opcode & 7]);
      return Outcome::Done;
    }
    case 0x16: cpu.SetByteRegister(opcode & 7, in.FetchByte()); return Outcome::Done;
    case 0x17: cpu.r.words[opcode & 7] = in.FetchWord(); return Outcome::Done;
    case 0x1B: in.DecodeModrm(); return Outcome::Done;  // D8h-DFh: no coprocessor
    default: break;
  }
  switch (opcode) {
    case 0x80:
    case 0x81:
    case 0x82:
    case 0x83:
    case 0xC0:
    case 0xC1:
    case 0xD0:
    case 0xD1:
    case 0xD2:
    case 0xD3:
    case 0xF6:
    case 0xF7:
    case 0xFE:
    case 0xFF: return ExecuteGroup(in, opcode);
    case 0xA4:
    case 0xA5:
    case 0xA6:
    case 0xA7:
    case 0xAA:
    case 0xAB:
    case 0xAC:
    case 0xAD:
    case 0xAE:
    case 0xAF: return ExecuteString(in, opcode);
    case 0xE4:
    case 0xE5:
    case 0xE6:
    case 0xE7:
    case 0xEC:
    case 0xED:
    case 0xEE:
    case 0xEF: return InOut(in, opcode);
    case 0x9A:
    case 0xC2:
    case 0xC3:
    case 0xCA:
    case 0xCB:
    case 0xCC:
    case 0xCD:
    case 0xCE:
    case 0xCF:
    case 0xE0:
    case 0xE1:
    case 0xE2:
    case 0xE3:
    case 0xE8:
    case 0xE9:
    case 0xEA:
    case 0xEB: return ExecuteControl(in, opcode);
    case 0x88:
    case 0x89:
    case 0x8A:
    case 0x8B: Move(in, opcode); return Outcome::Done;
    case 0xD6:  // SALC, undocumented: AL from the carry
      cpu.SetByteRegister(AL, cpu.Flag(kCarry) ? 0xFF : 0x00);
      return Outcome::Done;
    default: return Other(in, opcode);
  }
}

}  // namespace cpu8086
