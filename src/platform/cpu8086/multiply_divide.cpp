// MUL, IMUL, DIV and IDIV. Carry and overflow say whether the product's upper
// half is more than the extension of its lower half; after a division no flag
// is defined and none is changed.
#include "platform/cpu8086/alu.h"

namespace cpu8086 {
namespace {

enum Operation { kMul = 4, kImul, kDiv, kIdiv };

void SetProductFlags(Cpu& cpu, bool fits, std::uint16_t low, bool word) {
  cpu.SetFlag(kCarry, !fits);
  cpu.SetFlag(kOverflow, !fits);
  SetResultFlags(cpu, low, word);
}

bool ByteMultiplyDivide(Cpu& cpu, int operation, std::uint8_t operand) {
  const std::uint16_t ax = cpu.r.words[AX];
  const std::uint8_t al = cpu.ByteRegister(AX);
  switch (operation) {
    case kMul: {
      const auto product = static_cast<std::uint16_t>(al * operand);
      cpu.r.words[AX] = product;
      SetProductFlags(cpu, product < 0x100, product, false);
      return true;
    }
    case kImul: {
      const int product = static_cast<std::int8_t>(al) * static_cast<std::int8_t>(operand);
      cpu.r.words[AX] = static_cast<std::uint16_t>(product);
      SetProductFlags(cpu, product >= -128 && product <= 127, static_cast<std::uint16_t>(product),
                      false);
      return true;
    }
    case kDiv: {
      if (operand == 0 || ax / operand > 0xFF) return false;
      cpu.r.words[AX] = static_cast<std::uint16_t>((ax % operand) << 8 | ax / operand);
      return true;
    }
    default: {
      const int dividend = static_cast<std::int16_t>(ax);
      const int divisor = static_cast<std::int8_t>(operand);
      if (divisor == 0) return false;
      const int quotient = dividend / divisor;
      // The 8086 divides magnitudes and cannot give -128 (the 80186 can).
      if (quotient < -127 || quotient > 127) return false;
      const int remainder = dividend % divisor;
      cpu.r.words[AX] = static_cast<std::uint16_t>((remainder & 0xFF) << 8 | (quotient & 0xFF));
      return true;
    }
  }
}

bool WordMultiplyDivide(Cpu& cpu, int operation, std::uint16_t operand) {
  std::uint16_t& ax = cpu.r.words[AX];
  std::uint16_t& dx = cpu.r.words[DX];
  switch (operation) {
    case kMul: {
      const std::uint32_t product = std::uint32_t{ax} * operand;
      ax = static_cast<std::uint16_t>(product);
      dx = static_cast<std::uint16_t>(product >> 16);
      SetProductFlags(cpu, dx == 0, ax, true);
      return true;
    }
    case kImul: {
      const std::int32_t product =
          std::int32_t{static_cast<std::int16_t>(ax)} * static_cast<std::int16_t>(operand);
      ax = static_cast<std::uint16_t>(product);
      dx = static_cast<std::uint16_t>(static_cast<std::uint32_t>(product) >> 16);
      SetProductFlags(cpu, product >= -32768 && product <= 32767, ax, true);
      return true;
    }
    case kDiv: {
      const std::uint32_t dividend = std::uint32_t{dx} << 16 | ax;
      if (operand == 0 || dividend / operand > 0xFFFF) return false;
      ax = static_cast<std::uint16_t>(dividend / operand);
      dx = static_cast<std::uint16_t>(dividend % operand);
      return true;
    }
    default: {
      const auto dividend = static_cast<std::int32_t>(std::uint32_t{dx} << 16 | ax);
      const std::int32_t divisor = static_cast<std::int16_t>(operand);
      // INT32_MIN / -1 overflows the host's division too: a fault before it.
      if (divisor == 0 || (dividend == INT32_MIN && divisor == -1)) return false;
      const std::int32_t quotient = dividend / divisor;
      if (quotient < -32767 || quotient > 32767) return false;  // as for a byte
      ax = static_cast<std::uint16_t>(quotient);
      dx = static_cast<std::uint16_t>(dividend % divisor);
      return true;
    }
  }
}

}  // namespace

bool MultiplyDivide(Cpu& cpu, int operation, std::uint16_t operand, bool word) {
  return word ? WordMultiplyDivide(cpu, operation, operand)
              : ByteMultiplyDivide(cpu, operation, static_cast<std::uint8_t>(operand));
}

std::uint16_t SignedMultiply(Cpu& cpu, std::uint16_t a, std::uint16_t b) {
  const std::int32_t product =
      std::int32_t{static_cast<std::int16_t>(a)} * static_cast<std::int16_t>(b);
  SetProductFlags(cpu, product >= -32768 && product <= 32767, static_cast<std::uint16_t>(product),
                  true);
  return static_cast<std::uint16_t>(product);
}

}  // namespace cpu8086
