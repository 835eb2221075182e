// The string instructions, once or repeated under REP/REPE/REPNE: MOVS, CMPS,
// STOS, LODS, SCAS and the 80186's INS and OUTS. The source is DS:SI (another
// segment with an override), the destination always ES:DI; both step by the
// operand's size, backwards while the direction flag is set. A repetition
// takes at most kRepeatsPerStep elements a step and then starts again where it
// stands, as the 8086 resumed one after an interrupt: a slice of steps stays
// short whatever CX says.
#include "platform/cpu8086/alu.h"
#include "platform/cpu8086/instruction.h"

namespace cpu8086 {
namespace {

constexpr int kCompare = 7;
constexpr int kRepeatsPerStep = 64;

struct StringStep {
  Instruction& in;
  bool word;
  std::uint16_t delta;

  std::uint16_t ReadSource() {
    const std::uint16_t segment = in.DataSegment(DS);
    const std::uint16_t si = in.cpu.r.words[SI];
    in.cpu.r.words[SI] = static_cast<std::uint16_t>(si + delta);
    return word ? in.cpu.ReadWord(segment, si) : in.cpu.ReadByte(segment, si);
  }
  std::uint16_t ReadDestination() {
    const std::uint16_t di = in.cpu.r.words[DI];
    in.cpu.r.words[DI] = static_cast<std::uint16_t>(di + delta);
    return word ? in.cpu.ReadWord(in.cpu.r.segments[ES], di)
                : in.cpu.ReadByte(in.cpu.r.segments[ES], di);
  }
  void WriteDestination(std::uint16_t value) {
    const std::uint16_t di = in.cpu.r.words[DI];
    in.cpu.r.words[DI] = static_cast<std::uint16_t>(di + delta);
    in.Write(Operand{.segment = in.cpu.r.segments[ES], .offset = di}, word, value);
  }
  std::uint16_t PortIn() {
    Machine& machine = in.cpu.machine();
    const std::uint16_t port = in.cpu.r.words[DX];
    const std::uint8_t low = machine.PortIn(port);
    return word ? static_cast<std::uint16_t>(
                      low | machine.PortIn(static_cast<std::uint16_t>(port + 1)) << 8)
                : low;
  }
  void PortOut(std::uint16_t value) {
    Machine& machine = in.cpu.machine();
    const std::uint16_t port = in.cpu.r.words[DX];
    machine.PortOut(port, static_cast<std::uint8_t>(value));
    if (word)
      machine.PortOut(static_cast<std::uint16_t>(port + 1), static_cast<std::uint8_t>(value >> 8));
  }

  // One element; whether a comparison found the operands equal.
  bool Once(std::uint8_t opcode) {
    Cpu& cpu = in.cpu;
    switch (opcode & 0xFE) {
      case 0xA4: WriteDestination(ReadSource()); break;
      case 0xA6: {
        const std::uint16_t source = ReadSource();
        Arithmetic(cpu, kCompare, source, ReadDestination(), word);
        break;
      }
      case 0xAA: WriteDestination(in.Register(AX, word)); break;
      case 0xAC: in.SetRegister(AX, word, ReadSource()); break;
      case 0xAE: Arithmetic(cpu, kCompare, in.Register(AX, word), ReadDestination(), word); break;
      case 0x6C: WriteDestination(PortIn()); break;
      default: PortOut(ReadSource()); break;  // 6Eh
    }
    return cpu.Flag(kZero);
  }
};

}  // namespace

Outcome ExecuteString(Instruction& in, std::uint8_t opcode) {
  const bool word = (opcode & 1) != 0;
  const std::uint16_t size = word ? 2 : 1;
  StringStep step{in, word, in.cpu.Flag(kDirection) ? static_cast<std::uint16_t>(-size) : size};
  if (in.repeat == Repeat::None) {
    step.Once(opcode);
    return Outcome::Done;
  }
  // Only CMPS and SCAS look at the flag the prefix names.
  const bool compares = (opcode & 0xFE) == 0xA6 || (opcode & 0xFE) == 0xAE;
  std::uint16_t& cx = in.cpu.r.words[CX];
  for (int budget = kRepeatsPerStep; cx != 0; --budget) {
    if (budget == 0) {
      in.cpu.r.ip = in.start;  // the prefixes and the instruction again, at the next step
      break;
    }
    const bool equal = step.Once(opcode);
    --cx;
    if (compares && equal != (in.repeat == Repeat::WhileEqual)) break;
  }
  return Outcome::Done;
}

}  // namespace cpu8086
