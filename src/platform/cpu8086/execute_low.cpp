// Opcodes 00h-7Fh: the eight arithmetic operations in their six forms, segment
// pushes and pops, the decimal adjustments, INC/DEC/PUSH/POP of a word
// register, and the 80186's PUSHA, POPA, BOUND, PUSH imm and IMUL imm.
#include "platform/cpu8086/alu.h"
#include "platform/cpu8086/instruction.h"

namespace cpu8086 {
namespace {

constexpr int kCompare = 7;
constexpr std::uint8_t kBoundInterrupt = 5;

void ArithmeticForm(Instruction& in, std::uint8_t opcode) {
  const int operation = opcode >> 3;
  const bool word = (opcode & 1) != 0;
  Cpu& cpu = in.cpu;
  switch (opcode & 7) {
    case 0:
    case 1: {  // r/m, reg
      const Operand op = in.DecodeModrm();
      const auto r =
          Arithmetic(cpu, operation, in.Read(op, word), in.Register(in.Reg(), word), word);
      if (operation != kCompare) in.Write(op, word, r);
      break;
    }
    case 2:
    case 3: {  // reg, r/m
      const Operand op = in.DecodeModrm();
      const auto r =
          Arithmetic(cpu, operation, in.Register(in.Reg(), word), in.Read(op, word), word);
      if (operation != kCompare) in.SetRegister(in.Reg(), word, r);
      break;
    }
    default: {  // AL or AX, immediate
      const std::uint16_t immediate = word ? in.FetchWord() : in.FetchByte();
      const auto r = Arithmetic(cpu, operation, in.Register(AX, word), immediate, word);
      if (operation != kCompare) in.SetRegister(AX, word, r);
      break;
    }
  }
}

// 06h/07h, 0Eh, 16h/17h, 1Eh/1Fh, and the adjustments at 27h, 2Fh, 37h, 3Fh.
Outcome SegmentOrAdjust(Instruction& in, std::uint8_t opcode) {
  Cpu& cpu = in.cpu;
  const auto segment = static_cast<SegmentRegister>(opcode >> 3);
  switch (opcode) {
    case 0x06:
    case 0x0E:
    case 0x16:
    case 0x1E: cpu.Push(cpu.r.segments[segment]); break;
    case 0x07:
    case 0x17:
    case 0x1F: cpu.r.segments[segment] = cpu.Pop(); break;
    case 0x27: DecimalAdjustAdd(cpu); break;
    case 0x2F: DecimalAdjustSubtract(cpu); break;
    case 0x37: AsciiAdjustAdd(cpu); break;
    case 0x3F: AsciiAdjustSubtract(cpu); break;
    default: return Outcome::Invalid;  // 0Fh: POP CS, gone since the 80186
  }
  return Outcome::Done;
}

void PushAll(Cpu& cpu) {
  const std::uint16_t sp = cpu.r.words[SP];
  for (int index = AX; index <= DI; ++index) cpu.Push(index == SP ? sp : cpu.r.words[index]);
}

void PopAll(Cpu& cpu) {
  for (int index = DI; index >= AX; --index) {
    const std::uint16_t value = cpu.Pop();
    if (index != SP) cpu.r.words[index] = value;  // the stored SP is skipped
  }
}

Outcome Bound(Instruction& in) {
  const Operand op = in.DecodeModrm();
  if (op.isRegister) return Outcome::Invalid;
  Cpu& cpu = in.cpu;
  const auto index = static_cast<std::int16_t>(cpu.r.words[in.Reg()]);
  const auto lower = static_cast<std::int16_t>(cpu.ReadWord(op.segment, op.offset));
  const auto upper = static_cast<std::int16_t>(
      cpu.ReadWord(op.segment, static_cast<std::uint16_t>(op.offset + 2)));
  if (index < lower || index > upper) {
    cpu.r.ip = in.start;  // the handler returns to the BOUND itself
    cpu.Interrupt(kBoundInterrupt);
  }
  return Outcome::Done;
}

void MultiplyImmediate(Instruction& in, bool shortImmediate) {
  const Operand op = in.DecodeModrm();
  const std::uint16_t a = in.ReadWord(op);
  const std::uint16_t b = shortImmediate ? in.FetchSignedByte() : in.FetchWord();
  in.cpu.r.words[in.Reg()] = SignedMultiply(in.cpu, a, b);
}

}  // namespace

Outcome ExecuteLow(Instruction& in, std::uint8_t opcode) {
  Cpu& cpu = in.cpu;
  if (opcode < 0x40) {
    if ((opcode & 7) < 6) {
      ArithmeticForm(in, opcode);
      return Outcome::Done;
    }
    return SegmentOrAdjust(in, opcode);
  }
  auto& reg = cpu.r.words[opcode & 7];
  switch (opcode >> 3) {
    case 0x08: reg = Increment(cpu, reg, true); return Outcome::Done;
    case 0x09: reg = Decrement(cpu, reg, true); return Outcome::Done;
    // PUSH SP stores SP as it is after the push, as the 8086 and 80186 did.
    case 0x0A:
      cpu.Push(static_cast<std::uint16_t>((opcode & 7) == SP ? reg - 2 : reg));
      return Outcome::Done;
    case 0x0B: reg = cpu.Pop(); return Outcome::Done;
    case 0x0E:
    case 0x0F: return ExecuteControl(in, opcode);
    default: break;
  }
  switch (opcode) {
    case 0x60: PushAll(cpu); return Outcome::Done;
    case 0x61: PopAll(cpu); return Outcome::Done;
    case 0x62: return Bound(in);
    case 0x68: cpu.Push(in.FetchWord()); return Outcome::Done;
    case 0x69: MultiplyImmediate(in, false); return Outcome::Done;
    case 0x6A: cpu.Push(in.FetchSignedByte()); return Outcome::Done;
    case 0x6B: MultiplyImmediate(in, true); return Outcome::Done;
    case 0x6C:
    case 0x6D:
    case 0x6E:
    case 0x6F: return ExecuteString(in, opcode);
    default: return Outcome::Invalid;  // 63h-67h
  }
}

}  // namespace cpu8086
