// Arithmetic and logic. Flags follow Intel's documentation of the 8086; where
// it calls a flag undefined, the value left is the one the formula for the
// defined case gives, and callers must not rely on it.
#include "platform/cpu8086/alu.h"

#include <bit>

namespace cpu8086 {
namespace {

constexpr std::uint16_t kArithmeticFlags = kCarry | kParity | kAuxCarry | kZero | kSign | kOverflow;

enum Operation { kAdd, kOr, kAdc, kSbb, kAnd, kSub, kXor, kCmp };

std::uint32_t Mask(bool word) { return word ? 0xFFFFu : 0xFFu; }
std::uint32_t SignBit(bool word) { return word ? 0x8000u : 0x80u; }

// Flags of an addition or subtraction: a + b (+carry) or a - b (-borrow) = r,
// all unmasked so that bit 8 or 16 holds the carry out.
void SetAddFlags(Cpu& cpu, std::uint32_t a, std::uint32_t b, std::uint32_t r, bool word) {
  cpu.SetFlag(kCarry, r > Mask(word));
  cpu.SetFlag(kOverflow, ((a ^ r) & (b ^ r) & SignBit(word)) != 0);
  cpu.SetFlag(kAuxCarry, ((a ^ b ^ r) & 0x10) != 0);
  SetResultFlags(cpu, static_cast<std::uint16_t>(r), word);
}

void SetSubtractFlags(Cpu& cpu, std::uint32_t a, std::uint32_t b, std::uint32_t r, bool word) {
  cpu.SetFlag(kCarry, (r & (Mask(word) + 1)) != 0);  // the borrow wrapped past 0
  cpu.SetFlag(kOverflow, ((a ^ b) & (a ^ r) & SignBit(word)) != 0);
  cpu.SetFlag(kAuxCarry, ((a ^ b ^ r) & 0x10) != 0);
  SetResultFlags(cpu, static_cast<std::uint16_t>(r), word);
}

}  // namespace

void SetResultFlags(Cpu& cpu, std::uint16_t result, bool word) {
  const std::uint32_t value = result & Mask(word);
  cpu.SetFlag(kZero, value == 0);
  cpu.SetFlag(kSign, (value & SignBit(word)) != 0);
  cpu.SetFlag(kParity, std::popcount(value & 0xFFu) % 2 == 0);  // of the low byte only
}

std::uint16_t Arithmetic(Cpu& cpu, int operation, std::uint16_t a, std::uint16_t b, bool word) {
  const std::uint32_t carry = cpu.Flag(kCarry) ? 1 : 0;
  std::uint32_t r = 0;
  switch (operation) {
    case kAdd:
    case kAdc:
      r = std::uint32_t{a} + b + (operation == kAdc ? carry : 0);
      SetAddFlags(cpu, a, b, r, word);
      break;
    case kSub:
    case kSbb:
    case kCmp:
      r = std::uint32_t{a} - b - (operation == kSbb ? carry : 0);
      SetSubtractFlags(cpu, a, b, r, word);
      break;
    default:
      r = operation == kOr ? a | b : operation == kAnd ? a & b : a ^ b;
      cpu.r.flags &= static_cast<std::uint16_t>(~kArithmeticFlags);
      SetResultFlags(cpu, static_cast<std::uint16_t>(r), word);
      break;
  }
  return static_cast<std::uint16_t>(r & Mask(word));
}

std::uint16_t Increment(Cpu& cpu, std::uint16_t value, bool word) {
  const bool carry = cpu.Flag(kCarry);  // INC and DEC leave the carry alone
  const std::uint32_t r = std::uint32_t{value} + 1;
  SetAddFlags(cpu, value, 1, r, word);
  cpu.SetFlag(kCarry, carry);
  return static_cast<std::uint16_t>(r & Mask(word));
}

std::uint16_t Decrement(Cpu& cpu, std::uint16_t value, bool word) {
  const bool carry = cpu.Flag(kCarry);
  const std::uint32_t r = std::uint32_t{value} - 1;
  SetSubtractFlags(cpu, value, 1, r, word);
  cpu.SetFlag(kCarry, carry);
  return static_cast<std::uint16_t>(r & Mask(word));
}

std::uint16_t Shift(Cpu& cpu, int operation, std::uint16_t value, std::uint8_t count, bool word) {
  if (count == 0) return value;
  const std::uint32_t mask = Mask(word);
  const std::uint32_t sign = SignBit(word);
  std::uint32_t v = value & mask;
  bool carry = cpu.Flag(kCarry);
  // Bit by bit: at most 255 steps, and the carry and overflow rules of every
  // count (including counts past the operand's width) come out of the steps.
  for (int step = 0; step < count; ++step) {
    const bool top = (v & sign) != 0;
    const bool bottom = (v & 1) != 0;
    switch (operation) {
      case 0:
        v = ((v << 1) | (top ? 1 : 0)) & mask;
        carry = top;
        break;  // ROL
      case 1:
        v = (v >> 1) | (bottom ? sign : 0);
        carry = bottom;
        break;  // ROR
      case 2:
        v = ((v << 1) | (carry ? 1 : 0)) & mask;
        carry = top;
        break;  // RCL
      case 3:
        v = (v >> 1) | (carry ? sign : 0);
        carry = bottom;
        break;  // RCR
      case 4:
        v = (v << 1) & mask;
        carry = top;
        break;  // SHL
      case 5:
        v >>= 1;
        carry = bottom;
        break;  // SHR
      default:
        v = (v >> 1) | (top ? sign : 0);
        carry = bottom;
        break;  // SAR
    }
  }
  const bool top = (v & sign) != 0;
  const bool second = (v & (sign >> 1)) != 0;
  cpu.SetFlag(kCarry, carry);
  switch (operation) {
    case 0:
    case 2:
    case 4: cpu.SetFlag(kOverflow, top != carry); break;
    case 1:
    case 3: cpu.SetFlag(kOverflow, top != second); break;
    case 5: cpu.SetFlag(kOverflow, (value & sign) != 0 && count == 1); break;
    default: cpu.SetFlag(kOverflow, false); break;
  }
  if (operation >= 4) {
    SetResultFlags(cpu, static_cast<std::uint16_t>(v), word);
    cpu.SetFlag(kAuxCarry, false);
  }
  return static_cast<std::uint16_t>(v);
}

void DecimalAdjustAdd(Cpu& cpu) {
  const std::uint8_t old = cpu.ByteRegister(AX);
  const bool oldCarry = cpu.Flag(kCarry);
  std::uint8_t al = old;
  bool carry = false;
  if ((al & 0x0F) > 9 || cpu.Flag(kAuxCarry)) {
    carry = oldCarry || al > 0xF9;
    al = static_cast<std::uint8_t>(al + 6);
    cpu.SetFlag(kAuxCarry, true);
  } else {
    cpu.SetFlag(kAuxCarry, false);
  }
  if (old > 0x99 || oldCarry) {
    al = static_cast<std::uint8_t>(al + 0x60);
    carry = true;
  }
  cpu.SetFlag(kCarry, carry);
  cpu.SetByteRegister(AX, al);
  SetResultFlags(cpu, al, false);
}

void DecimalAdjustSubtract(Cpu& cpu) {
  const std::uint8_t old = cpu.ByteRegister(AX);
  const bool oldCarry = cpu.Flag(kCarry);
  std::uint8_t al = old;
  bool carry = false;
  if ((al & 0x0F) > 9 || cpu.Flag(kAuxCarry)) {
    // The 8086 takes no carry from this step's borrow (later processors do).
    carry = oldCarry;
    al = static_cast<std::uint8_t>(al - 6);
    cpu.SetFlag(kAuxCarry, true);
  } else {
    cpu.SetFlag(kAuxCarry, false);
  }
  if (old > 0x99 || oldCarry) {
    al = static_cast<std::uint8_t>(al - 0x60);
    carry = true;
  }
  cpu.SetFlag(kCarry, carry);
  cpu.SetByteRegister(AX, al);
  SetResultFlags(cpu, al, false);
}

// AAA and AAS adjust AL and AH apart, as the 8086 did: AL's carry or borrow
// does not reach AH (on later processors it does).
void AsciiAdjustAdd(Cpu& cpu) {
  const bool adjust = (cpu.r.words[AX] & 0x0F) > 9 || cpu.Flag(kAuxCarry);
  if (adjust) {
    cpu.SetByteRegister(AL, static_cast<std::uint8_t>(cpu.ByteRegister(AL) + 6));
    cpu.SetByteRegister(AH, static_cast<std::uint8_t>(cpu.ByteRegister(AH) + 1));
  }
  cpu.SetFlag(kAuxCarry, adjust);
  cpu.SetFlag(kCarry, adjust);
  cpu.r.words[AX] &= 0xFF0F;
}

void AsciiAdjustSubtract(Cpu& cpu) {
  const bool adjust = (cpu.r.words[AX] & 0x0F) > 9 || cpu.Flag(kAuxCarry);
  if (adjust) {
    cpu.SetByteRegister(AL, static_cast<std::uint8_t>(cpu.ByteRegister(AL) - 6));
    cpu.SetByteRegister(AH, static_cast<std::uint8_t>(cpu.ByteRegister(AH) - 1));
  }
  cpu.SetFlag(kAuxCarry, adjust);
  cpu.SetFlag(kCarry, adjust);
  cpu.r.words[AX] &= 0xFF0F;
}

bool AsciiAdjustMultiply(Cpu& cpu, std::uint8_t base) {
  if (base == 0) return false;
  const std::uint8_t al = cpu.ByteRegister(AX);
  cpu.r.words[AX] = static_cast<std::uint16_t>((al / base) << 8 | (al % base));
  SetResultFlags(cpu, cpu.ByteRegister(AX), false);
  return true;
}

void AsciiAdjustDivide(Cpu& cpu, std::uint8_t base) {
  const auto al = static_cast<std::uint8_t>(cpu.ByteRegister(AX) + cpu.ByteRegister(4) * base);
  cpu.r.words[AX] = al;
  SetResultFlags(cpu, al, false);
}

}  // namespace cpu8086
