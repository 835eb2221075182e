// The processor's run loop: prefixes, then the opcode to its table; and the
// pieces every table shares (the stack, interrupts, the ModRM byte).
#include "platform/cpu8086/cpu.h"

#include "platform/cpu8086/instruction.h"

namespace cpu8086 {
namespace {

constexpr std::uint8_t kLockPrefix = 0xF0;
constexpr std::uint8_t kRepeatNotEqualPrefix = 0xF2;
constexpr std::uint8_t kRepeatEqualPrefix = 0xF3;

// The segment override prefixes 26h, 2Eh, 36h, 3Eh name ES, CS, SS, DS.
bool IsSegmentPrefix(std::uint8_t byte) { return (byte & 0xE7) == 0x26; }

// One byte of an instruction: a prefix is noted and the step ends there.
Outcome Execute(Instruction& in) {
  const std::uint8_t opcode = in.FetchByte();
  if (IsSegmentPrefix(opcode)) {
    in.segmentOverride = (opcode >> 3) & 3;
  } else if (opcode == kRepeatEqualPrefix) {
    in.repeat = Repeat::WhileEqual;
  } else if (opcode == kRepeatNotEqualPrefix) {
    in.repeat = Repeat::WhileNotEqual;
  } else if ((opcode & 0xFE) != kLockPrefix) {  // F1h is a copy of LOCK on the 8086
    return opcode < 0x80 ? ExecuteLow(in, opcode) : ExecuteHigh(in, opcode);
  }
  return Outcome::Prefix;
}

}  // namespace

RunEnd Cpu::Run(std::uint64_t instructions) {
  const std::uint64_t end = InstructionsSpent() + instructions;
  while (InstructionsSpent() < end) {
    // A service entry is reached by an INT through an untouched vector, or by a
    // program's handler passing the call on: the machine answers it, and the
    // IRET stored there returns to the caller.
    if (!prefixes_.inside && Linear(r.segments[CS], r.ip) - serviceBase < 256) {
      machine_->Service(*this,
                        static_cast<std::uint8_t>(Linear(r.segments[CS], r.ip) - serviceBase));
      if (TakeStopRequest()) return RunEnd::Stopped;
      if (waitRequested_) {
        waitRequested_ = false;
        return RunEnd::Waiting;
      }
    }
    Instruction in{.cpu = *this,
                   .segmentOverride = prefixes_.segmentOverride,
                   .repeat = prefixes_.repeat,
                   .start = prefixes_.inside ? prefixes_.start : r.ip};
    const std::uint16_t count = r.words[CX];
    const Outcome outcome = Execute(in);
    prefixes_ = outcome == Outcome::Prefix ? Prefixes{.inside = true,
                                                      .start = in.start,
                                                      .segmentOverride = in.segmentOverride,
                                                      .repeat = in.repeat}
                                           : Prefixes{};
    // An opcode is found invalid before it changes anything but IP.
    if (outcome == Outcome::Invalid) {
      r.ip = in.start;
      return RunEnd::InvalidOpcode;
    }
    ++executed_;
    // A repeated string instruction takes about an instruction's time for each
    // element (the 8086 spends 9 to 22 clocks on one), whose count CX gives.
    if (in.repeat != Repeat::None) {
      const auto elements = static_cast<std::uint16_t>(count - r.words[CX]);
      if (elements > 1) charged_ += elements - 1u;
    }
    if (TakeStopRequest()) return RunEnd::Stopped;
    if (halted_) {
      halted_ = false;
      return RunEnd::Halted;
    }
  }
  return RunEnd::SliceDone;
}

void Cpu::Push(std::uint16_t value) {
  r.words[SP] = static_cast<std::uint16_t>(r.words[SP] - 2);
  WriteWord(r.segments[SS], r.words[SP], value);
}

std::uint16_t Cpu::Pop() {
  const std::uint16_t value = ReadWord(r.segments[SS], r.words[SP]);
  r.words[SP] = static_cast<std::uint16_t>(r.words[SP] + 2);
  return value;
}

void Cpu::Interrupt(std::uint8_t number) {
  Push(static_cast<std::uint16_t>(r.flags | kFlagsAlwaysSet));
  Push(r.segments[CS]);
  Push(r.ip);
  SetFlag(kInterrupt, false);
  SetFlag(kTrap, false);
  r.ip = ReadWord(0, static_cast<std::uint16_t>(number * 4));
  r.segments[CS] = ReadWord(0, static_cast<std::uint16_t>(number * 4 + 2));
}

Operand Instruction::DecodeModrm() {
  modrm = FetchByte();
  const int mod = modrm >> 6;
  const int rm = modrm & 7;
  if (mod == 3) return Operand{.isRegister = true, .index = static_cast<std::uint8_t>(rm)};
  const auto& w = cpu.r.words;
  std::uint16_t offset = 0;
  SegmentRegister fallback = DS;
  switch (rm) {
    case 0: offset = static_cast<std::uint16_t>(w[BX] + w[SI]); break;
    case 1: offset = static_cast<std::uint16_t>(w[BX] + w[DI]); break;
    case 2:
      offset = static_cast<std::uint16_t>(w[BP] + w[SI]);
      fallback = SS;
      break;
    case 3:
      offset = static_cast<std::uint16_t>(w[BP] + w[DI]);
      fallback = SS;
      break;
    case 4: offset = w[SI]; break;
    case 5: offset = w[DI]; break;
    case 6:
      if (mod == 0) {
        offset = FetchWord();  // a direct address, not [BP]
      } else {
        offset = w[BP];
        fallback = SS;
      }
      break;
    default: offset = w[BX]; break;
  }
  if (mod == 1) offset = static_cast<std::uint16_t>(offset + FetchSignedByte());
  if (mod == 2) offset = static_cast<std::uint16_t>(offset + FetchWord());
  return Operand{.segment = DataSegment(fallback), .offset = offset};
}

}  // namespace cpu8086
