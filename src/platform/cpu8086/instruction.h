// Inside the processor: one instruction being decoded and executed. It holds
// the prefixes, fetches the bytes that follow the opcode and resolves a ModRM
// byte to a register or a memory operand.
#pragma once

#include <cstdint>

#include "platform/cpu8086/cpu.h"

namespace cpu8086 {

// An operand named by a ModRM byte: a register (byte or word, by the
// instruction's width) or segment:offset in memory.
struct Operand {
  bool isRegister = false;
  std::uint8_t index = 0;
  std::uint16_t segment = 0;
  std::uint16_t offset = 0;
};

enum class Outcome { Done, Invalid, Prefix };

struct Instruction {
  Cpu& cpu;
  int segmentOverride = kNoSegmentOverride;
  Repeat repeat = Repeat::None;
  std::uint16_t start = 0;  // IP of the first prefix, for faults that restart it
  std::uint8_t modrm = 0;

  std::uint8_t FetchByte() { return cpu.ReadByte(cpu.r.segments[CS], cpu.r.ip++); }
  std::uint16_t FetchWord() {
    const std::uint8_t low = FetchByte();
    return static_cast<std::uint16_t>(low | FetchByte() << 8);
  }
  // An 8-bit immediate sign-extended to 16 bits.
  std::uint16_t FetchSignedByte() {
    return static_cast<std::uint16_t>(static_cast<std::int8_t>(FetchByte()));
  }
  std::uint16_t DataSegment(SegmentRegister fallback) const {
    return cpu.r.segments[segmentOverride == kNoSegmentOverride ? fallback : segmentOverride];
  }
  int Reg() const { return (modrm >> 3) & 7; }

  // Reads the ModRM byte and any displacement; the operand it names.
  Operand DecodeModrm();

  std::uint8_t ReadByte(const Operand& op) const {
    return op.isRegister ? cpu.ByteRegister(op.index) : cpu.ReadByte(op.segment, op.offset);
  }
  std::uint16_t ReadWord(const Operand& op) const {
    return op.isRegister ? cpu.r.words[op.index] : cpu.ReadWord(op.segment, op.offset);
  }
  std::uint16_t Read(const Operand& op, bool word) const {
    return word ? ReadWord(op) : ReadByte(op);
  }
  void Write(const Operand& op, bool word, std::uint16_t value) {
    if (op.isRegister) {
      if (word) {
        cpu.r.words[op.index] = value;
      } else {
        cpu.SetByteRegister(op.index, static_cast<std::uint8_t>(value));
      }
    } else if (word) {
      cpu.WriteWord(op.segment, op.offset, value);
    } else {
      cpu.WriteByte(op.segment, op.offset, static_cast<std::uint8_t>(value));
    }
  }
  std::uint16_t Register(int index, bool word) const {
    return word ? cpu.r.words[index] : cpu.ByteRegister(index);
  }
  void SetRegister(int index, bool word, std::uint16_t value) {
    Write(Operand{.isRegister = true, .index = static_cast<std::uint8_t>(index)}, word, value);
  }
};

// A far jump or, with `call`, a far call (the return address pushed first) to
// segment:offset; both the direct forms and the ModRM forms come here.
inline void FarTransfer(Cpu& cpu, std::uint16_t segment, std::uint16_t offset, bool call) {
  if (call) {
    cpu.Push(cpu.r.segments[CS]);
    cpu.Push(cpu.r.ip);
  }
  cpu.r.segments[CS] = segment;
  cpu.r.ip = offset;
}

// The opcode tables, split by range; each returns Invalid for an opcode that
// does not exist, leaving the registers as they were fetched.
Outcome ExecuteLow(Instruction& in, std::uint8_t opcode);   // 00h-7Fh
Outcome ExecuteHigh(Instruction& in, std::uint8_t opcode);  // 80h-FFh
Outcome ExecuteGroup(Instruction& in,
                     std::uint8_t opcode);  // 80h-83h, C0h-C1h, D0h-D3h, F6h-F7h, FEh-FFh
Outcome ExecuteString(Instruction& in, std::uint8_t opcode);   // 6Ch-6Fh, A4h-A7h, AAh-AFh
Outcome ExecuteControl(Instruction& in, std::uint8_t opcode);  // jumps, calls, returns, interrupts

}  // namespace cpu8086
