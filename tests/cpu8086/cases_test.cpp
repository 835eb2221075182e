// Hand-picked cases of the 8086 core for what generated instruction streams
// rarely hit: the decimal adjustments, divide errors, the 20-bit and the
// 16-bit wrap, long repeated strings, LOOP and JCXZ, interrupts and IRET, and
// where the 8086 family differs from later processors.
#include "tests/support/cases.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/cpu8086/cpu.h"

namespace cpu8086 {
namespace {

constexpr std::uint16_t kCodeSegment = 0x1000;
constexpr std::uint16_t kEntry = 0x0100;
constexpr std::uint16_t kStackSegment = 0x3000;
constexpr std::uint16_t kStackTop = 0x2000;
// Interrupt vectors of the cases point here; the handler is an IRET.
constexpr std::uint16_t kHandlerSegment = 0x4000;
constexpr std::uint16_t kHandler = 0x0010;

class Recorder final : public Machine {
 public:
  std::uint8_t PortIn(std::uint16_t) override { return 0xFF; }
  void PortOut(std::uint16_t, std::uint8_t) override {}
  void Service(Cpu& cpu, std::uint8_t number) override {
    services.push_back(number);
    cpu.r.words[AX] = 0xBEEF;
  }
  std::vector<std::uint8_t> services;
};

struct Machine8086 {
  std::vector<std::uint8_t> memory = std::vector<std::uint8_t>(kMemorySize);
  Recorder devices;
  Cpu cpu{memory.data(), devices};

  explicit Machine8086(const std::vector<std::uint8_t>& code) {
    for (int n = 0; n < 256; ++n) {
      cpu.WriteWord(0, static_cast<std::uint16_t>(n * 4), kHandler);
      cpu.WriteWord(0, static_cast<std::uint16_t>(n * 4 + 2), kHandlerSegment);
    }
    cpu.WriteByte(kHandlerSegment, kHandler, 0xCF);  // IRET
    for (std::size_t i = 0; i < code.size(); ++i) {
      cpu.WriteByte(kCodeSegment, static_cast<std::uint16_t>(kEntry + i), code[i]);
    }
    cpu.r.segments = {0x2000, kCodeSegment, kStackSegment, 0x2000};
    cpu.r.ip = kEntry;
    cpu.r.words[SP] = kStackTop;
  }
  std::uint16_t Stacked(int index) const {
    return cpu.ReadWord(kStackSegment, static_cast<std::uint16_t>(cpu.r.words[SP] + 2 * index));
  }
};

struct Case {
  std::string what;
  std::vector<std::uint8_t> code;  // at 1000:0100; DS = ES = 2000h, SS:SP = 3000:2000
  void (*prepare)(Machine8086&);
  std::uint64_t instructions;
  void (*check)(const Machine8086&);
};
void PrintTo(const Case& c, std::ostream* out) { *out << c.what; }

std::uint8_t Al(const Machine8086& m) { return m.cpu.ByteRegister(AX); }
bool Carry(const Machine8086& m) { return m.cpu.Flag(kCarry); }
bool Aux(const Machine8086& m) { return m.cpu.Flag(kAuxCarry); }
// After entering the cases' interrupt handler: where it will return to.
void ExpectInterruptReturningTo(const Machine8086& m, std::uint16_t ip) {
  EXPECT_EQ(m.cpu.r.segments[CS], kHandlerSegment);
  EXPECT_EQ(m.cpu.r.ip, kHandler);
  EXPECT_EQ(m.Stacked(0), ip);
  EXPECT_EQ(m.Stacked(1), kCodeSegment);
}

const Case kCases[] = {
    // what                                 code                     prepare / instructions / check
    {"daa after 79h + 35h",
     {0x27},
     [](Machine8086& m) { m.cpu.r.words[AX] = 0xAE; },
     1,
     [](const Machine8086& m) {
       EXPECT_EQ(Al(m), 0x14);
       EXPECT_TRUE(Carry(m));
       EXPECT_TRUE(Aux(m));
     }},
    {"daa keeps a carry in",
     {0x27},
     [](Machine8086& m) {
       m.cpu.r.words[AX] = 0x12;
       m.cpu.SetFlag(kCarry, true);
     },
     1,
     [](const Machine8086& m) {
       EXPECT_EQ(Al(m), 0x72);
       EXPECT_TRUE(Carry(m));
       EXPECT_FALSE(Aux(m));
     }},
    {"das after 35h - 47h",
     {0x2F},
     [](Machine8086& m) {
       m.cpu.r.words[AX] = 0xEE;
       m.cpu.SetFlag(kCarry, true);
       m.cpu.SetFlag(kAuxCarry, true);
     },
     1,
     [](const Machine8086& m) {
       EXPECT_EQ(Al(m), 0x88);
       EXPECT_TRUE(Carry(m));
       EXPECT_TRUE(Aux(m));
     }},
    {"aaa after 9 + 8",
     {0x37},
     [](Machine8086& m) {
       m.cpu.r.words[AX] = 0x0011;
       m.cpu.SetFlag(kAuxCarry, true);
     },
     1,
     [](const Machine8086& m) {
       EXPECT_EQ(m.cpu.r.words[AX], 0x0107);
       EXPECT_TRUE(Carry(m));
     }},
    {"aaa with nothing to adjust",
     {0x37},
     [](Machine8086& m) { m.cpu.r.words[AX] = 0x0235; },
     1,
     [](const Machine8086& m) {
       EXPECT_EQ(m.cpu.r.words[AX], 0x0205);
       EXPECT_FALSE(Carry(m));
     }},
    {"aas after 2 - 5",
     {0x3F},
     [](Machine8086& m) {
       m.cpu.r.words[AX] = 0x01FD;
       m.cpu.SetFlag(kAuxCarry, true);
     },
     1,
     [](const Machine8086& m) {
       EXPECT_EQ(m.cpu.r.words[AX], 0x0007);
       EXPECT_TRUE(Carry(m));
     }},
    {"aam splits 63 into 6 and 3",
     {0xD4, 0x0A},
     [](Machine8086& m) { m.cpu.r.words[AX] = 0x003F; },
     1,
     [](const Machine8086& m) { EXPECT_EQ(m.cpu.r.words[AX], 0x0603); }},
    {"aam sets ZF from AL",
     {0xD4, 0x02},
     [](Machine8086& m) { m.cpu.r.words[AX] = 0x003E; },
     1,
     [](const Machine8086& m) {
       EXPECT_EQ(m.cpu.r.words[AX], 0x1F00);
       EXPECT_TRUE(m.cpu.Flag(kZero));
     }},
    {"das takes no carry from the low digit's borrow, as the 8086",
     {0x2F},
     [](Machine8086& m) {
       m.cpu.r.words[AX] = 0x03;
       m.cpu.SetFlag(kAuxCarry, true);
     },
     1,
     [](const Machine8086& m) {
       EXPECT_EQ(Al(m), 0xFD);
       EXPECT_FALSE(Carry(m));
     }},
    {"aas keeps AL's borrow from AH, as the 8086",
     {0x3F},
     [](Machine8086& m) {
       m.cpu.r.words[AX] = 0x0502;
       m.cpu.SetFlag(kAuxCarry, true);
     },
     1,
     [](const Machine8086& m) { EXPECT_EQ(m.cpu.r.words[AX], 0x040C); }},
    {"sar by 1 clears OF",
     {0xD0, 0xF8},
     [](Machine8086& m) {
       m.cpu.r.words[AX] = 0x80;
       m.cpu.SetFlag(kOverflow, true);
     },
     1,
     [](const Machine8086& m) {
       EXPECT_EQ(Al(m), 0xC0);
       EXPECT_FALSE(m.cpu.Flag(kOverflow));
     }},
    {"a shift by 0 changes no flag",
     {0xC0, 0xE0, 0x00},
     [](Machine8086& m) { m.cpu.r.flags |= kOverflow | kCarry; },
     1,
     [](const Machine8086& m) {
       EXPECT_TRUE(m.cpu.Flag(kOverflow));
       EXPECT_TRUE(Carry(m));
     }},
    {"sar of a byte by 16 fills it with the sign",
     {0xC0, 0xF8, 0x10},
     [](Machine8086& m) { m.cpu.r.words[AX] = 0x80; },
     1,
     [](const Machine8086& m) {
       EXPECT_EQ(Al(m), 0xFF);
       EXPECT_TRUE(Carry(m));
     }},
    {"rcr of a byte goes round 9 bits",
     {0xC0, 0xD8, 0x0E},  // rcr al, 14 = 5 steps
     [](Machine8086& m) {
       m.cpu.r.words[AX] = 0xAB;
       m.cpu.SetFlag(kCarry, true);
     },
     1,
     [](const Machine8086& m) {
       EXPECT_EQ(Al(m), 0xBD);
       EXPECT_FALSE(Carry(m));
     }},
    {"outsw backwards steps SI by 2",
     {0xFD, 0x6F},
     [](Machine8086& m) { m.cpu.r.words[SI] = 0x10; },
     2,
     [](const Machine8086& m) { EXPECT_EQ(m.cpu.r.words[SI], 0x0E); }},
    {"aam in base 16",
     {0xD4, 0x10},
     [](Machine8086& m) { m.cpu.r.words[AX] = 0x00FE; },
     1,
     [](const Machine8086& m) { EXPECT_EQ(m.cpu.r.words[AX], 0x0F0E); }},
    {"aad joins 6 and 3 into 63",
     {0xD5, 0x0A},
     [](Machine8086& m) { m.cpu.r.words[AX] = 0x0603; },
     1,
     [](const Machine8086& m) {
       EXPECT_EQ(m.cpu.r.words[AX], 0x003F);
       EXPECT_FALSE(m.cpu.Flag(kZero));
     }},
    {"aam by 0 is a divide error",
     {0xD4, 0x00},
     [](Machine8086&) {},
     1,
     [](const Machine8086& m) { ExpectInterruptReturningTo(m, kEntry + 2); }},
    {"div overflow enters INT 0 after the instruction",
     {0xF7, 0xF3},  // div bx
     [](Machine8086& m) {
       m.cpu.r.words[DX] = 1;
       m.cpu.r.words[AX] = 0;
       m.cpu.r.words[BX] = 1;
     },
     1,
     [](const Machine8086& m) {
       ExpectInterruptReturningTo(m, kEntry + 2);
       EXPECT_EQ(m.cpu.r.words[DX], 1);
     }},
    {"a byte div whose quotient does not fit AL enters INT 0",
     {0xF6, 0xF3},  // div bl
     [](Machine8086& m) {
       m.cpu.r.words[AX] = 0x0400;
       m.cpu.r.words[BX] = 2;
     },
     1,
     [](const Machine8086& m) {
       ExpectInterruptReturningTo(m, kEntry + 2);
       EXPECT_EQ(m.cpu.r.words[AX], 0x0400);
     }},
    {"div by 0",
     {0xF6, 0xF3},
     [](Machine8086& m) {
       m.cpu.r.words[AX] = 7;
       m.cpu.r.words[BX] = 0;
     },
     1,
     [](const Machine8086& m) {
       ExpectInterruptReturningTo(m, kEntry + 2);
       EXPECT_EQ(m.cpu.r.words[AX], 7);
     }},
    {"idiv gives -127",
     {0xF6, 0xFB},  // idiv bl
     [](Machine8086& m) {
       m.cpu.r.words[AX] = 0xFF02;
       m.cpu.r.words[BX] = 2;
     },
     1,
     [](const Machine8086& m) { EXPECT_EQ(m.cpu.r.words[AX], 0x0081); }},
    {"but not -128: a divide error, as on the 8086",
     {0xF6, 0xFB},
     [](Machine8086& m) {
       m.cpu.r.words[AX] = 0xFF00;
       m.cpu.r.words[BX] = 2;
     },
     1,
     [](const Machine8086& m) { ExpectInterruptReturningTo(m, kEntry + 2); }},
    {"a REP prefix negates the quotient of idiv, as on the 8086",
     {0xF3, 0xF6, 0xFB},  // rep idiv bl
     [](Machine8086& m) {
       m.cpu.r.words[AX] = 0x0007;
       m.cpu.r.words[BX] = 2;
     },
     2,
     [](const Machine8086& m) { EXPECT_EQ(m.cpu.r.words[AX], 0x01FD); }},
    {"idiv 8000 0000h by -1 is a divide error",
     {0xF7, 0xFB},
     [](Machine8086& m) {
       m.cpu.r.words[DX] = 0x8000;
       m.cpu.r.words[AX] = 0;
       m.cpu.r.words[BX] = 0xFFFF;
     },
     1,
     [](const Machine8086& m) { ExpectInterruptReturningTo(m, kEntry + 2); }},
    {"FFFF:0010 wraps to address 0",
     {0x8A, 0x07},  // mov al, [bx]
     [](Machine8086& m) {
       m.cpu.r.segments[DS] = 0xFFFF;
       m.cpu.r.words[BX] = 0x10;
       m.memory[0] = 0x5A;
     },
     1,
     [](const Machine8086& m) { EXPECT_EQ(Al(m), 0x5A); }},
    {"a word at offset FFFFh takes its high byte from offset 0",
     {0x8B, 0x07},  // mov ax, [bx]
     [](Machine8086& m) {
       m.cpu.r.words[BX] = 0xFFFF;
       m.memory[0x2FFFF] = 0x34;
       m.memory[0x20000] = 0x12;
     },
     1,
     [](const Machine8086& m) { EXPECT_EQ(m.cpu.r.words[AX], 0x1234); }},
    {"rep movsb runs past the end of the source segment",
     {0xF3, 0xA4},
     [](Machine8086& m) {
       m.cpu.r.words[SI] = 0xFFF0;
       m.cpu.r.words[DI] = 0x0100;
       m.cpu.r.words[CX] = 0x20;
       m.cpu.r.segments[ES] = 0x5000;
       for (int i = 0; i < 0x10; ++i) m.memory[0x2FFF0 + i] = static_cast<std::uint8_t>(0xA0 + i);
       for (int i = 0; i < 0x10; ++i) m.memory[0x20000 + i] = static_cast<std::uint8_t>(0xB0 + i);
     },
     2,  // the prefix is a step of its own
     [](const Machine8086& m) {
       EXPECT_EQ(m.cpu.r.words[CX], 0);
       EXPECT_EQ(m.cpu.r.words[SI], 0x0010);
       EXPECT_EQ(m.memory[0x50100], 0xA0);
       EXPECT_EQ(m.memory[0x5010F], 0xAF);
       EXPECT_EQ(m.memory[0x50110], 0xB0);
       EXPECT_EQ(m.memory[0x5011F], 0xBF);
     }},
    {"rep stosw backwards",
     {0xFD, 0xF3, 0xAB},
     [](Machine8086& m) {
       m.cpu.r.words[AX] = 0x1122;
       m.cpu.r.words[DI] = 4;
       m.cpu.r.words[CX] = 3;
     },
     3,
     [](const Machine8086& m) {
       EXPECT_EQ(m.cpu.r.words[DI], 0xFFFE);
       EXPECT_EQ(m.cpu.ReadWord(0x2000, 0), 0x1122);
       EXPECT_EQ(m.cpu.ReadWord(0x2000, 4), 0x1122);
     }},
    {"repne scasb stops at the match",
     {0xF2, 0xAE},
     [](Machine8086& m) {
       m.cpu.r.words[AX] = 'x';
       m.cpu.r.words[CX] = 100;
       m.memory[0x20005] = 'x';
     },
     2,
     [](const Machine8086& m) {
       EXPECT_EQ(m.cpu.r.words[DI], 6);
       EXPECT_EQ(m.cpu.r.words[CX], 94);
     }},
    {"a long rep stosb goes on over several steps",
     {0xF3, 0xAA, 0x90},
     [](Machine8086& m) {
       m.cpu.r.words[AX] = 0x77;
       m.cpu.r.words[CX] = 1000;
     },
     975,  // 15 times the prefix and a step of 64 elements, which counts 64
     [](const Machine8086& m) {
       EXPECT_EQ(m.cpu.r.ip, kEntry);  // 960 stored, 40 to go
       EXPECT_EQ(m.cpu.r.words[CX], 40);
       EXPECT_EQ(m.memory[0x20000 + 959], 0x77);
       EXPECT_EQ(m.memory[0x20000 + 960], 0x00);
     }},
    {"and ends at the step that finishes it",
     {0xF3, 0xAA, 0x90},
     [](Machine8086& m) {
       m.cpu.r.words[AX] = 0x77;
       m.cpu.r.words[CX] = 1000;
     },
     1016,
     [](const Machine8086& m) {
       EXPECT_EQ(m.cpu.r.ip, kEntry + 2);
       EXPECT_EQ(m.cpu.r.words[DI], 1000);
     }},
    {"rep with CX 0 does nothing",
     {0xF3, 0xA4},
     [](Machine8086& m) { m.cpu.r.words[CX] = 0; },
     2,
     [](const Machine8086& m) {
       EXPECT_EQ(m.cpu.r.words[SI], 0);
       EXPECT_EQ(m.cpu.r.ip, kEntry + 2);
     }},
    {"loop counts CX down to 0",
     {0x40, 0xE2, 0xFD},
     [](Machine8086& m) { m.cpu.r.words[CX] = 5; },
     10,
     [](const Machine8086& m) {
       EXPECT_EQ(m.cpu.r.words[AX], 5);
       EXPECT_EQ(m.cpu.r.ip, kEntry + 3);
     }},
    {"loop from CX 0 goes round 65536 times",
     {0x40, 0xE2, 0xFD},
     [](Machine8086& m) { m.cpu.r.words[CX] = 0; },
     2 * 65536,
     [](const Machine8086& m) {
       EXPECT_EQ(m.cpu.r.words[AX], 0);
       EXPECT_EQ(m.cpu.r.ip, kEntry + 3);
     }},
    {"loope leaves when ZF is clear",
     {0xE1, 0x10},
     [](Machine8086& m) { m.cpu.r.words[CX] = 5; },
     1,
     [](const Machine8086& m) {
       EXPECT_EQ(m.cpu.r.ip, kEntry + 2);
       EXPECT_EQ(m.cpu.r.words[CX], 4);
     }},
    {"loopne jumps while ZF is clear",
     {0xE0, 0x10},
     [](Machine8086& m) { m.cpu.r.words[CX] = 5; },
     1,
     [](const Machine8086& m) { EXPECT_EQ(m.cpu.r.ip, kEntry + 0x12); }},
    {"jcxz jumps on CX 0",
     {0xE3, 0x10},
     [](Machine8086& m) { m.cpu.r.words[CX] = 0; },
     1,
     [](const Machine8086& m) { EXPECT_EQ(m.cpu.r.ip, kEntry + 0x12); }},
    {"jcxz goes on otherwise",
     {0xE3, 0x10},
     [](Machine8086& m) { m.cpu.r.words[CX] = 1; },
     1,
     [](const Machine8086& m) { EXPECT_EQ(m.cpu.r.ip, kEntry + 2); }},
    {"INT clears IF and TF and stacks the flags",
     {0xCD, 0x80},
     [](Machine8086& m) { m.cpu.r.flags |= kInterrupt | kTrap | kCarry; },
     1,
     [](const Machine8086& m) {
       ExpectInterruptReturningTo(m, kEntry + 2);
       EXPECT_FALSE(m.cpu.Flag(kInterrupt));
       EXPECT_FALSE(m.cpu.Flag(kTrap));
       EXPECT_EQ(m.Stacked(2), kFlagsAlwaysSet | kInterrupt | kTrap | kCarry);
     }},
    {"IRET brings IF back",
     {0xFA, 0xCD, 0x80},
     [](Machine8086& m) { m.cpu.r.flags |= kInterrupt; },
     3,
     [](const Machine8086& m) {
       EXPECT_EQ(m.cpu.r.ip, kEntry + 3);
       EXPECT_FALSE(m.cpu.Flag(kInterrupt));  // CLI before the INT: IRET restores it off
       EXPECT_EQ(m.cpu.r.words[SP], kStackTop);
     }},
    {"STI then INT then IRET: IF on again",
     {0xFB, 0xCD, 0x21},
     [](Machine8086&) {},
     3,
     [](const Machine8086& m) {
       EXPECT_TRUE(m.cpu.Flag(kInterrupt));
       EXPECT_EQ(m.cpu.r.segments[CS], kCodeSegment);
     }},
    {"PUSHF stores bits 12-15 set, as the 8086 did",
     {0x9C},
     [](Machine8086&) {},
     1,
     [](const Machine8086& m) { EXPECT_EQ(m.Stacked(0), kFlagsAlwaysSet); }},
    {"POPF keeps only the flags there are",
     {0x9D},
     [](Machine8086& m) { m.cpu.Push(0xFFFF); },
     1,
     [](const Machine8086& m) { EXPECT_EQ(m.cpu.r.flags, kFlagBits | kFlagsAlwaysSet); }},
    {"PUSH SP stores SP after the push",
     {0x54},
     [](Machine8086&) {},
     1,
     [](const Machine8086& m) { EXPECT_EQ(m.Stacked(0), kStackTop - 2); }},
    {"PUSHA stores SP as it was; POPA skips it",
     {0x60, 0x31, 0xC0, 0x61},  // pusha, xor ax,ax, popa
     [](Machine8086& m) { m.cpu.r.words[AX] = 0x4242; },
     3,
     [](const Machine8086& m) {
       EXPECT_EQ(m.cpu.r.words[AX], 0x4242);
       EXPECT_EQ(m.cpu.r.words[SP], kStackTop);
       EXPECT_EQ(m.cpu.ReadWord(kStackSegment, kStackTop - 10), kStackTop);
     }},
    {"a shift by CL takes the whole of CL, as the 8086",
     {0xD3, 0xE0},  // shl ax, cl
     [](Machine8086& m) {
       m.cpu.r.words[AX] = 1;
       m.cpu.r.words[CX] = 33;
     },
     1,
     [](const Machine8086& m) { EXPECT_EQ(m.cpu.r.words[AX], 0); }},
    {"an immediate shift count is cut to 5 bits, as the 80186",
     {0xC1, 0xE0, 33},  // shl ax, 33
     [](Machine8086& m) { m.cpu.r.words[AX] = 1; },
     1,
     [](const Machine8086& m) { EXPECT_EQ(m.cpu.r.words[AX], 2); }},
    {"MOV CS, r/m jumps, as on the 8086",
     {0x8E, 0xC8},  // mov cs, ax
     [](Machine8086& m) { m.cpu.r.words[AX] = 0x5000; },
     1,
     [](const Machine8086& m) {
       EXPECT_EQ(m.cpu.r.segments[CS], 0x5000);
       EXPECT_EQ(m.cpu.r.ip, kEntry + 2);
     }},
    {"ENTER with a nesting level copies the frame pointers",
     {0xC8, 0x04, 0x00, 0x02, 0xC9},
     [](Machine8086& m) {
       m.cpu.r.words[BP] = 0x1800;
       m.cpu.WriteWord(kStackSegment, 0x17FE, 0x5555);
     },
     1,
     [](const Machine8086& m) {
       EXPECT_EQ(m.cpu.r.words[BP], kStackTop - 2);
       EXPECT_EQ(m.cpu.r.words[SP], kStackTop - 6 - 4);
       EXPECT_EQ(m.Stacked(2), kStackTop - 2);  // this frame's pointer, then the outer one's
       EXPECT_EQ(m.Stacked(3), 0x5555);
     }},
    {"LEAVE undoes ENTER",
     {0xC8, 0x04, 0x00, 0x02, 0xC9},
     [](Machine8086& m) { m.cpu.r.words[BP] = 0x1800; },
     2,
     [](const Machine8086& m) {
       EXPECT_EQ(m.cpu.r.words[BP], 0x1800);
       EXPECT_EQ(m.cpu.r.words[SP], kStackTop);
     }},
    {"BOUND out of range enters INT 5 at the BOUND",
     {0x62, 0x07},  // bound ax, [bx]
     [](Machine8086& m) {
       m.cpu.r.words[AX] = 11;
       m.cpu.WriteWord(0x2000, 0, 0);
       m.cpu.WriteWord(0x2000, 2, 10);
     },
     1,
     [](const Machine8086& m) { ExpectInterruptReturningTo(m, kEntry); }},
    {"IMUL imm8 sets carry on overflow",
     {0x6B, 0xC0, 0x7F},  // imul ax, ax, 127
     [](Machine8086& m) { m.cpu.r.words[AX] = 0x0400; },
     1,
     [](const Machine8086& m) {
       EXPECT_EQ(m.cpu.r.words[AX], 0xFC00);
       EXPECT_TRUE(Carry(m));
     }},
    {"IN from a port nobody answers reads FFh",
     {0xE4, 0x60},
     [](Machine8086&) {},
     1,
     [](const Machine8086& m) { EXPECT_EQ(Al(m), 0xFF); }},
};

class Cases : public testing::TestWithParam<Case> {};

TEST_P(Cases, LeaveTheMachineAsDocumented) {
  const Case& c = GetParam();
  Machine8086 m(c.code);
  c.prepare(m);
  EXPECT_EQ(m.cpu.Run(c.instructions), RunEnd::SliceDone);
  c.check(m);
}

INSTANTIATE_TEST_SUITE_P(Cpu8086, Cases, testing::ValuesIn(kCases));

struct Ending {
  std::string what;
  std::vector<std::uint8_t> code;
  RunEnd end;
  std::uint16_t ip;  // where IP is left
};
void PrintTo(const Ending& e, std::ostream* out) { *out << e.what; }

const Ending kEndings[] = {
    // what                           code                end                     ip
    {"POP CS is gone", {0x0F}, RunEnd::InvalidOpcode, kEntry},
    {"after prefixes", {0x2E, 0xF3, 0x63}, RunEnd::InvalidOpcode, kEntry},
    {"LEA of a register", {0x90, 0x8D, 0xC0}, RunEnd::InvalidOpcode, kEntry + 1},
    {"a far jump to a register", {0xFF, 0xE8}, RunEnd::InvalidOpcode, kEntry},
    {"a byte-sized push (FEh /6)", {0x90, 0xFE, 0xF0}, RunEnd::InvalidOpcode, kEntry + 1},
    {"HLT ends the slice after it", {0xF4, 0x90}, RunEnd::Halted, kEntry + 1},
    {"a slice ends", {0xEB, 0xFE}, RunEnd::SliceDone, kEntry},
    // Each prefix is a step of its own: a segment of them (which the 8086 reads
    // round and round) ends the slice as a loop does.
    {"a segment of prefixes ends the slice", std::vector<std::uint8_t>(0x10000, 0x26),
     RunEnd::SliceDone, kEntry + 1000},
};

class Endings : public testing::TestWithParam<Ending> {};

TEST_P(Endings, StopTheRunWhereDocumented) {
  const Ending& e = GetParam();
  Machine8086 m(e.code);
  EXPECT_EQ(m.cpu.Run(1000), e.end);
  EXPECT_EQ(m.cpu.r.ip, e.ip);
}

INSTANTIATE_TEST_SUITE_P(Cpu8086, Endings, testing::ValuesIn(kEndings));

TEST(Cpu8086Prefixes, HoldAcrossSlicesAndARestartedStringReadsThemAgain) {
  // rep es: movsb, one step a slice: 100 bytes from ES:SI (not DS:SI) to
  // ES:DI, restarted after 64.
  Machine8086 m({0xF3, 0x26, 0xA4});
  m.cpu.r.segments[ES] = 0x5000;
  m.cpu.r.words[DI] = 0x1000;
  m.cpu.r.words[CX] = 100;
  for (int i = 0; i < 100; ++i) m.memory[0x50000 + i] = static_cast<std::uint8_t>(i + 1);
  int steps = 0;
  while (m.cpu.r.ip != kEntry + 3 && steps < 20) {
    EXPECT_EQ(m.cpu.Run(1), RunEnd::SliceDone);
    ++steps;
  }
  EXPECT_EQ(steps, 6);  // two prefixes and 64 bytes, then both again and the rest
  EXPECT_FALSE(m.cpu.InsidePrefixes());
  EXPECT_EQ(m.cpu.r.words[CX], 0);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(m.memory[0x51000 + i], i + 1) << i;
}

TEST(Cpu8086Services, AServiceEntryIsAnsweredThenItsIretReturns) {
  Machine8086 m({0xCD, 0x21, 0xCD, 0x10});
  m.cpu.serviceBase = Cpu::Linear(kHandlerSegment, kHandler);
  // INT 21h through its vector to the entry for 21h; INT 10h to the entry for 0.
  m.cpu.WriteWord(0, 0x21 * 4, kHandler + 0x21);
  m.cpu.WriteByte(kHandlerSegment, kHandler + 0x21, 0xCF);
  EXPECT_EQ(m.cpu.Run(4), RunEnd::SliceDone);
  EXPECT_EQ(m.devices.services, (std::vector<std::uint8_t>{0x21, 0x00}));
  EXPECT_EQ(m.cpu.r.words[AX], 0xBEEF);
  EXPECT_EQ(m.cpu.r.ip, kEntry + 4);
}

}  // namespace
}  // namespace cpu8086
