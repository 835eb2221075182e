// The 8086 core against libx86emu: thousands of generated instructions over
// every opcode of the set, every ModRM form and the segment and repeat
// prefixes, each run on both from the same registers and the same 1 MiB of
// memory, must leave the same registers, the same defined flags and the same
// memory. The real processor's vectors (vectors_test.cpp) settle what each
// instruction does; this finds what they cannot: a write anywhere in the
// megabyte (a vector lists only the bytes the instruction should touch),
// MOVSB and MOVSW (which the vectors lack), and repetitions longer than the
// vectors' 127 with the steps they take. libx86emu emulates a later
// processor; where it differs from the 8086 the case is left to the vectors.
#include <gtest/gtest.h>
#include <x86emu.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <random>
#include <sstream>
#include <vector>

#include "platform/cpu8086/cpu.h"

namespace cpu8086 {
namespace {

constexpr int kCases = 20000;
constexpr int kMostReported = 10;

class NoDevices final : public Machine {
 public:
  std::uint8_t PortIn(std::uint16_t) override { return 0xFF; }
  void PortOut(std::uint16_t, std::uint8_t) override {}
  void Service(Cpu&, std::uint8_t) override {}
};

// libx86emu's memory is a second flat megabyte, addressed with the 8086's
// 20-bit wrap; its ports read FFh like ours.
std::vector<std::uint8_t>* TheirMemory = nullptr;

unsigned MemoryAccess(x86emu_t*, u32 address, u32* value, unsigned type) {
  const unsigned size = (type & 0xFF) == X86EMU_MEMIO_8_NOPERM ? 1 : 1u << (type & 3);
  switch (type & ~0xFFu) {
    case X86EMU_MEMIO_I: *value = size == 1 ? 0xFF : size == 2 ? 0xFFFF : 0xFFFFFFFF; return 0;
    case X86EMU_MEMIO_O: return 0;
    case X86EMU_MEMIO_W:
      for (unsigned i = 0; i < size; ++i)
        (*TheirMemory)[(address + i) & kAddressMask] = static_cast<std::uint8_t>(*value >> (8 * i));
      return 0;
    default:
      *value = 0;
      for (unsigned i = 0; i < size; ++i)
        *value |= u32{(*TheirMemory)[(address + i) & kAddressMask]} << (8 * i);
      return 0;
  }
}

std::size_t DisplacementSize(std::uint8_t modrm) {
  const int mod = modrm >> 6;
  return mod == 1 ? 1 : mod == 2 || (mod == 0 && (modrm & 7) == 6) ? 2 : 0;
}

// Flags that the documentation leaves undefined after this instruction.
std::uint16_t UndefinedFlags(const std::vector<std::uint8_t>& code, std::size_t at,
                             const Registers& before) {
  const std::uint8_t op = code[at];
  const int reg = at + 1 < code.size() ? (code[at + 1] >> 3) & 7 : 0;
  constexpr std::uint16_t kArithmetic = kCarry | kParity | kAuxCarry | kZero | kSign | kOverflow;
  const bool logic8x = op >= 0x80 && op <= 0x83 && (reg == 1 || reg == 4 || reg == 6);
  const bool logic =
      logic8x ||
      (op < 0x40 && ((op >> 3) == 1 || (op >> 3) == 4 || (op >> 3) == 6) && (op & 7) < 6) ||
      op == 0x84 || op == 0x85 || op == 0xA8 || op == 0xA9 ||
      ((op == 0xF6 || op == 0xF7) && reg == 0);
  if (logic) return kAuxCarry;
  if ((op == 0xF6 || op == 0xF7) && reg >= 4)
    return reg >= 6 ? kArithmetic : kArithmetic & ~(kCarry | kOverflow);
  if (op == 0x69 || op == 0x6B) return kArithmetic & ~(kCarry | kOverflow);
  if (op == 0x27 || op == 0x2F) return kOverflow;
  if (op == 0x37 || op == 0x3F) return kOverflow | kSign | kZero | kParity;
  // libx86emu sets AAM's sign and zero from AX, not AL: the table checks them.
  if (op == 0xD4) return kOverflow | kAuxCarry | kCarry | kSign | kZero;
  if (op == 0xD5) return kOverflow | kAuxCarry | kCarry;
  if (op == 0xC0 || op == 0xC1 || (op >= 0xD0 && op <= 0xD3)) {
    int count = op >= 0xD2 ? before.words[CX] & 0xFF : 1;
    if (op <= 0xC1) {
      // The count byte follows the ModRM byte and its displacement.
      count = code[at + 2 + DisplacementSize(code[at + 1])];
    }
    count &= 31;
    // libx86emu leaves OF alone after SAR and clears it after a count of 0;
    // the documentation clears it and leaves it, and the table checks both.
    if (count == 0) return kOverflow;
    const int width = (op & 1) ? 16 : 8;
    std::uint16_t undefined = count == 1 && reg != 7 ? 0 : kOverflow;
    if (reg >= 4) undefined |= kAuxCarry;
    if (reg >= 4 && count >= width) undefined |= kCarry;
    return undefined;
  }
  return 0;
}

bool Excluded(std::uint8_t op, std::uint8_t modrm) {
  const int reg = (modrm >> 3) & 7;
  const bool memory = (modrm >> 6) != 3;
  switch (op) {
    case 0x0F:
    case 0x26:
    case 0x2E:
    case 0x36:
    case 0x3E:
    case 0x63:
    case 0x64:
    case 0x65:
    case 0x66:
    case 0x67:
    case 0xD6:
    case 0xF0:
    case 0xF1:
    case 0xF2:
    case 0xF3: return true;  // prefixes and opcodes the set does not have
    case 0x2F:
    case 0x37:
    case 0x3F: return true;  // DAS, AAA, AAS: libx86emu adjusts as later processors do
    case 0x54:
    case 0x9C:
    case 0xCC:
    case 0xCD:
    case 0xCE:
    case 0xF4: return true;        // PUSH SP, PUSHF and INT store what differs; HLT stops
    case 0xD4: return modrm == 0;  // AAM by 0 faults
    case 0x62:
    case 0x6C:
    case 0x6D:
    case 0x6E:
    case 0x6F: return true;  // libx86emu enters another vector for BOUND and steps OUTSW by 1
    case 0x8D:
    case 0xC4:
    case 0xC5: return !memory;
    case 0x8C: return reg >= 4;
    case 0x8E: return reg >= 4 || reg == CS;
    case 0x8F:
    case 0xC6:
    case 0xC7: return reg != 0;
    case 0xC0:
    case 0xC1:
    case 0xD0:
    case 0xD1:
    case 0xD2:
    case 0xD3: return reg == 6;
    case 0xF6:
    case 0xF7: return reg == 1 || reg >= 6;  // divisions: their faults are in the table
    case 0xFE: return reg >= 2;
    case 0xFF: return reg == 7 || ((reg == 3 || reg == 5) && !memory);
    default: return op >= 0xD8 && op <= 0xDF;  // the coprocessor
  }
}

// One instruction with its prefixes (each of which is a step of its own).
RunEnd Step(Cpu& cpu) {
  RunEnd end = RunEnd::SliceDone;
  do {
    end = cpu.Run(1);
  } while (end == RunEnd::SliceDone && cpu.InsidePrefixes());
  return end;
}

std::string Describe(const std::vector<std::uint8_t>& code, const Registers& r) {
  std::ostringstream out;
  out << std::hex << "code";
  for (const std::uint8_t b : code) out << ' ' << int{b};
  out << " | ax " << r.words[AX] << " cx " << r.words[CX] << " dx " << r.words[DX] << " bx "
      << r.words[BX] << " sp " << r.words[SP] << " bp " << r.words[BP] << " si " << r.words[SI]
      << " di " << r.words[DI] << " es " << r.segments[ES] << " cs " << r.segments[CS] << " ss "
      << r.segments[SS] << " ds " << r.segments[DS] << " ip " << r.ip << " flags " << r.flags;
  return out.str();
}

TEST(Differential, GeneratedInstructionsAgreeWithLibx86emu) {
  std::mt19937 random(8086);
  const auto byte = [&] { return static_cast<std::uint8_t>(random()); };
  std::vector<std::uint8_t> ours(kMemorySize);
  for (auto& b : ours) b = byte();
  std::vector<std::uint8_t> theirs = ours;
  TheirMemory = &theirs;
  NoDevices devices;
  Cpu cpu(ours.data(), devices);
  std::unique_ptr<x86emu_t, decltype(&x86emu_done)> emu(x86emu_new(X86EMU_PERM_RWX, X86EMU_PERM_RW),
                                                        x86emu_done);
  x86emu_set_memio_handler(emu.get(), MemoryAccess);

  int reported = 0;
  int compared = 0;
  for (int n = 0; n < kCases && reported < kMostReported; ++n) {
    Registers start;
    for (auto& w : start.words) w = static_cast<std::uint16_t>(random());
    for (auto& s : start.segments) s = static_cast<std::uint16_t>(random());
    start.words[SP] = static_cast<std::uint16_t>((random() % 0xFF00 + 0x40) & ~1u);
    if (n % 2 == 0) start.words[CX] &= 0x1F;  // repeated strings of a readable length
    start.ip = static_cast<std::uint16_t>(random() % 0xFF00);
    start.flags = static_cast<std::uint16_t>((random() & (kFlagBits & ~kTrap)) | kFlagsAlwaysSet);

    // Up to two segment prefixes and one repeat prefix (which of two repeat
    // prefixes counts is a matter the processors disagree on), in any order.
    std::vector<std::uint8_t> code;
    constexpr std::array<std::uint8_t, 4> kSegmentPrefixes = {0x26, 0x2E, 0x36, 0x3E};
    for (int prefixes = static_cast<int>(random() % 3); prefixes > 0; --prefixes) {
      code.push_back(kSegmentPrefixes[random() % kSegmentPrefixes.size()]);
    }
    if (random() % 3 == 0) {
      code.insert(code.begin() + static_cast<std::ptrdiff_t>(random() % (code.size() + 1)),
                  random() % 2 ? 0xF2 : 0xF3);
    }
    std::uint8_t op = 0;
    std::uint8_t modrm = 0;
    do {
      op = byte();
      modrm = byte();
    } while (Excluded(op, modrm));
    const std::size_t at = code.size();
    code.push_back(op);
    code.push_back(modrm);
    for (int i = 0; i < 6; ++i) code.push_back(byte());
    // libx86emu takes a rotate's count whole, as the 8086 did, where the 80186
    // cuts it to 5 bits, and shifts a byte by 8 or more its own way: counts
    // below the operand's width here, the others in the table.
    const std::uint8_t countMask = (op & 1) ? 15 : 7;
    if (op == 0xC0 || op == 0xC1) code[at + 2 + DisplacementSize(modrm)] &= countMask;
    if (op == 0xD2 || op == 0xD3) start.words[CX] &= static_cast<std::uint16_t>(0xFF00 | countMask);
    // A word at offset FFFFh faults on libx86emu's processor: repeated word
    // strings start at even offsets.
    if (op == 0xC8) start.words[BP] &= 0xFFFE;  // ENTER copies frame pointers from [BP]
    if (op >= 0xA4 && op <= 0xAF && (op & 1)) {
      start.words[SI] &= 0xFFFE;
      start.words[DI] &= 0xFFFE;
    }
    for (std::size_t i = 0; i < code.size(); ++i) {
      const auto offset = static_cast<std::uint16_t>(start.ip + i);
      ours[Cpu::Linear(start.segments[CS], offset)] =
          theirs[Cpu::Linear(start.segments[CS], offset)] = code[i];
    }

    cpu.r = start;
    ASSERT_EQ(Step(cpu), RunEnd::SliceDone) << Describe(code, start);
    // A long repetition goes on over several steps; libx86emu's takes one. One
    // that overwrites its own bytes meanwhile is fetched anew, as an 8086 did
    // after an interrupt, where libx86emu runs on: such a case is not compared.
    const bool stringOp = (op >= 0xA4 && op <= 0xA7) || (op >= 0xAA && op <= 0xAF);
    const bool repeatedString =
        stringOp && std::any_of(code.begin(), code.begin() + static_cast<std::ptrdiff_t>(at),
                                [](std::uint8_t b) { return b == 0xF2 || b == 0xF3; });
    bool overwroteItself = false;
    while (repeatedString && cpu.r.ip == start.ip && cpu.r.segments[CS] == start.segments[CS] &&
           cpu.r.words[CX] != 0) {
      for (std::size_t i = 0; i < code.size(); ++i) {
        overwroteItself |=
            cpu.ReadByte(start.segments[CS], static_cast<std::uint16_t>(start.ip + i)) != code[i];
      }
      if (overwroteItself) break;
      ASSERT_EQ(Step(cpu), RunEnd::SliceDone) << Describe(code, start);
    }
    if (overwroteItself) {
      theirs = ours;
      ++compared;
      continue;
    }

    x86emu_t& e = *emu;
    e.x86.R_EAX = start.words[AX];
    e.x86.R_ECX = start.words[CX];
    e.x86.R_EDX = start.words[DX];
    e.x86.R_EBX = start.words[BX];
    e.x86.spc.SP.I32_reg.e_reg = start.words[SP];
    e.x86.spc.BP.I32_reg.e_reg = start.words[BP];
    e.x86.spc.SI.I32_reg.e_reg = start.words[SI];
    e.x86.spc.DI.I32_reg.e_reg = start.words[DI];
    e.x86.R_EIP = start.ip;
    e.x86.R_EFLG = start.flags;
    x86emu_set_seg_register(&e, e.x86.R_ES_SEL, start.segments[ES]);
    x86emu_set_seg_register(&e, e.x86.R_CS_SEL, start.segments[CS]);
    x86emu_set_seg_register(&e, e.x86.R_SS_SEL, start.segments[SS]);
    x86emu_set_seg_register(&e, e.x86.R_DS_SEL, start.segments[DS]);
    e.max_instr = e.x86.R_TSC + 1;
    x86emu_run(&e, X86EMU_RUN_MAX_INSTR);

    Registers got;
    got.words = {e.x86.R_AX, e.x86.R_CX, e.x86.R_DX, e.x86.R_BX,
                 e.x86.R_SP, e.x86.R_BP, e.x86.R_SI, e.x86.R_DI};
    got.segments = {e.x86.R_ES, e.x86.R_CS, e.x86.R_SS, e.x86.R_DS};
    got.ip = e.x86.R_IP;
    const auto defined = static_cast<std::uint16_t>(kFlagBits & ~UndefinedFlags(code, at, start));
    const bool same =
        got.words == cpu.r.words && got.segments == cpu.r.segments && got.ip == cpu.r.ip &&
        (static_cast<std::uint16_t>(e.x86.R_FLG) & defined) == (cpu.r.flags & defined) &&
        ours == theirs;
    ++compared;
    if (!same) {
      ++reported;
      ADD_FAILURE() << Describe(code, start) << "\n ours   " << Describe({}, cpu.r) << "\n theirs "
                    << Describe({}, Registers{got.words, got.segments, got.ip,
                                              static_cast<std::uint16_t>(e.x86.R_FLG)})
                    << (ours == theirs ? "" : "\n memory differs");
      theirs = ours;
    }
  }
  EXPECT_EQ(compared, kCases);
}

}  // namespace
}  // namespace cpu8086
