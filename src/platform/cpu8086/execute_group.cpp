// The opcodes whose ModRM reg field picks the operation: the immediate
// arithmetic (80h-83h), the shifts and rotates (C0h/C1h, D0h-D3h), TEST, NOT,
// NEG, MUL and DIV (F6h/F7h), and INC, DEC, the indirect calls and jumps and
// PUSH of a memory word (FEh/FFh).
#include "platform/cpu8086/alu.h"
#include "platform/cpu8086/instruction.h"

namespace cpu8086 {
namespace {

constexpr int kOr = 1;
constexpr int kAnd = 4;
constexpr int kSub = 5;
constexpr int kCompare = 7;
constexpr int kIdiv = 7;        // in F6h/F7h
constexpr int kSetAllOnes = 6;  // D0h-D3h /6, undocumented: the operand becomes all ones
constexpr std::uint8_t kDivideErrorInterrupt = 0;

Outcome ImmediateArithmetic(Instruction& in, std::uint8_t opcode) {
  const bool word = (opcode & 1) != 0;
  const Operand op = in.DecodeModrm();
  const std::uint16_t immediate = opcode == 0x81   ? in.FetchWord()
                                  : opcode == 0x83 ? in.FetchSignedByte()
                                                   : in.FetchByte();
  const auto r = Arithmetic(in.cpu, in.Reg(), in.Read(op, word), immediate, word);
  if (in.Reg() != kCompare) in.Write(op, word, r);
  return Outcome::Done;
}

Outcome ShiftGroup(Instruction& in, std::uint8_t opcode) {
  const bool word = (opcode & 1) != 0;
  const Operand op = in.DecodeModrm();
  std::uint8_t count = 1;
  // The 80186's forms by an immediate cut the count to 5 bits; the 8086
  // shifts by the whole of CL.
  if (opcode < 0xD0) count = in.FetchByte() & 31;
  if (opcode >= 0xD2) count = in.cpu.ByteRegister(CL);
  if (in.Reg() == kSetAllOnes) {
    if (count != 0) in.Write(op, word, Arithmetic(in.cpu, kOr, in.Read(op, word), 0xFFFF, word));
    return Outcome::Done;
  }
  in.Write(op, word, Shift(in.cpu, in.Reg(), in.Read(op, word), count, word));
  return Outcome::Done;
}

Outcome UnaryGroup(Instruction& in, std::uint8_t opcode) {
  const bool word = (opcode & 1) != 0;
  const Operand op = in.DecodeModrm();
  Cpu& cpu = in.cpu;
  const std::uint16_t value = in.Read(op, word);
  switch (in.Reg()) {
    case 0:
    case 1: {  // 1 is an undocumented copy of TEST
      const std::uint16_t immediate = word ? in.FetchWord() : in.FetchByte();
      Arithmetic(cpu, kAnd, value, immediate, word);
      return Outcome::Done;
    }
    case 2: in.Write(op, word, static_cast<std::uint16_t>(~value)); return Outcome::Done;
    case 3: in.Write(op, word, Arithmetic(cpu, kSub, 0, value, word)); return Outcome::Done;
    default:
      // A divide error enters INT 0 with the address of the next instruction,
      // as on the 8086.
      if (!MultiplyDivide(cpu, in.Reg(), value, word)) {
        cpu.Interrupt(kDivideErrorInterrupt);
      } else if (in.Reg() == kIdiv && in.repeat != Repeat::None) {
        // The 8086 kept the quotient's sign in the latch a REP prefix sets, so
        // a prefixed IDIV gives the quotient negated.
        if (word) {
          cpu.r.words[AX] = static_cast<std::uint16_t>(-cpu.r.words[AX]);
        } else {
          cpu.SetByteRegister(AL, static_cast<std::uint8_t>(-cpu.ByteRegister(AL)));
        }
      }
      return Outcome::Done;
  }
}

Outcome IncrementGroup(Instruction& in, std::uint8_t opcode) {
  const bool word = opcode == 0xFF;
  const Operand op = in.DecodeModrm();
  Cpu& cpu = in.cpu;
  const int operation = in.Reg();
  if (!word && operation > 1) return Outcome::Invalid;
  switch (operation) {
    case 0: in.Write(op, word, Increment(cpu, in.Read(op, word), word)); return Outcome::Done;
    case 1: in.Write(op, word, Decrement(cpu, in.Read(op, word), word)); return Outcome::Done;
    case 2: {
      const std::uint16_t target = in.ReadWord(op);
      cpu.Push(cpu.r.ip);
      cpu.r.ip = target;
      return Outcome::Done;
    }
    case 4: cpu.r.ip = in.ReadWord(op); return Outcome::Done;
    case 6:
    case 7: {  // 7 is an undocumented copy of PUSH
      // PUSH SP stores SP as it is after the push, as the 8086 did.
      const bool ownPointer = op.isRegister && op.index == SP;
      const std::uint16_t value = in.ReadWord(op);
      cpu.Push(ownPointer ? static_cast<std::uint16_t>(value - 2) : value);
      return Outcome::Done;
    }
    default: break;
  }
  // 3 and 5: far call and jump through a pointer in memory.
  if (op.isRegister) return Outcome::Invalid;
  const std::uint16_t offset = cpu.ReadWord(op.segment, op.offset);
  const std::uint16_t segment = cpu.ReadWord(op.segment, static_cast<std::uint16_t>(op.offset + 2));
  FarTransfer(cpu, segment, offset, operation == 3);
  return Outcome::Done;
}

}  // namespace

Outcome ExecuteGroup(Instruction& in, std::uint8_t opcode) {
  if (opcode <= 0x83) return ImmediateArithmetic(in, opcode);
  if (opcode <= 0xD3) return ShiftGroup(in, opcode);
  if (opcode <= 0xF7) return UnaryGroup(in, opcode);
  return IncrementGroup(in, opcode);
}

}  // namespace cpu8086
