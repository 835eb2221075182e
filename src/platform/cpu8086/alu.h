// Inside the processor: arithmetic and logic with the flags as the 8086 sets
// them. Each function takes operands of the given width and returns the result
// cut to it; the flags it defines are written into the processor's flags.
#pragma once

#include <cstdint>

#include "platform/cpu8086/cpu.h"

namespace cpu8086 {

// The eight operations of opcodes 00h-3Fh and of group 80h-83h, in encoding
// order: ADD OR ADC SBB AND SUB XOR CMP. CMP returns the difference; the caller
// does not store it.
std::uint16_t Arithmetic(Cpu& cpu, int operation, std::uint16_t a, std::uint16_t b, bool word);
std::uint16_t Increment(Cpu& cpu, std::uint16_t value, bool word);
std::uint16_t Decrement(Cpu& cpu, std::uint16_t value, bool word);
// The shifts and rotates in encoding order: ROL ROR RCL RCR SHL SHR (6: none) SAR.
// The count is taken whole, as the 8086 did; a count of 0 changes no flag.
std::uint16_t Shift(Cpu& cpu, int operation, std::uint16_t value, std::uint8_t count, bool word);
// Sign, zero and parity from a result.
void SetResultFlags(Cpu& cpu, std::uint16_t result, bool word);

// Decimal adjustments of AL (and AH for AAA/AAS/AAM/AAD).
void DecimalAdjustAdd(Cpu& cpu);       // DAA
void DecimalAdjustSubtract(Cpu& cpu);  // DAS
void AsciiAdjustAdd(Cpu& cpu);         // AAA
void AsciiAdjustSubtract(Cpu& cpu);    // AAS
// AAM: false for a base of 0 (a divide error).
bool AsciiAdjustMultiply(Cpu& cpu, std::uint8_t base);
void AsciiAdjustDivide(Cpu& cpu, std::uint8_t base);  // AAD

// MUL/IMUL/DIV/IDIV of AL or AX (group F6h/F7h, operations 4-7). False for a
// divide error: the quotient does not fit, or the divisor is 0.
bool MultiplyDivide(Cpu& cpu, int operation, std::uint16_t operand, bool word);
// IMUL r16, r/m16, imm (69h, 6Bh): the product cut to 16 bits.
std::uint16_t SignedMultiply(Cpu& cpu, std::uint16_t a, std::uint16_t b);

}  // namespace cpu8086
