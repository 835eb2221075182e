// An interpreter of the 8086/8088 instruction set with the 80186 additions
// real-mode programs of the DOS era use (push imm, pusha/popa, imul imm, shifts
// by an immediate count, enter/leave, bound, ins/outs).
//
// The processor works on a flat memory of at least 1 MiB; every address is a
// segment times 16 plus an offset, cut to 20 bits as the 8086's address bus cut
// it, so no instruction reaches outside that memory. What lies around the
// processor (I/O ports, the services the BIOS and DOS answer) comes through a
// Machine the caller supplies. Run executes a bounded slice and returns, so the
// caller keeps control between slices.
#pragma once

#include <array>
#include <cstdint>

namespace cpu8086 {

inline constexpr std::uint32_t kMemorySize = 0x100000;
inline constexpr std::uint32_t kAddressMask = kMemorySize - 1;

// The word registers in the order the instruction encoding numbers them.
enum WordRegister : std::uint8_t { AX, CX, DX, BX, SP, BP, SI, DI };
enum SegmentRegister : std::uint8_t { ES, CS, SS, DS };
// The byte registers, numbered as the encoding numbers them (ByteRegister).
enum ByteRegisterIndex : std::uint8_t { AL, CL, DL, BL, AH, CH, DH, BH };

// The flag bits.
inline constexpr std::uint16_t kCarry = 0x0001;
inline constexpr std::uint16_t kParity = 0x0004;
inline constexpr std::uint16_t kAuxCarry = 0x0010;
inline constexpr std::uint16_t kZero = 0x0040;
inline constexpr std::uint16_t kSign = 0x0080;
inline constexpr std::uint16_t kTrap = 0x0100;
inline constexpr std::uint16_t kInterrupt = 0x0200;
inline constexpr std::uint16_t kDirection = 0x0400;
inline constexpr std::uint16_t kOverflow = 0x0800;
// The bits a program can change; on the 8086 bit 1 and bits 12-15 always read 1
// (later processors made 12-15 flags of their own).
inline constexpr std::uint16_t kFlagBits = 0x0FD5;
inline constexpr std::uint16_t kFlagsAlwaysSet = 0xF002;

struct Registers {
  std::array<std::uint16_t, 8> words{};
  std::array<std::uint16_t, 4> segments{};
  std::uint16_t ip = 0;
  std::uint16_t flags = kFlagsAlwaysSet;
};

class Cpu;

// Where the processor runs an opcode as the 80186 did rather than as the 8086,
// on purpose: programs for the VGA PCs an issue was read on (80286 and later)
// use these, and on the 8086 they were only undocumented copies of other
// instructions (60h-6Fh of the jumps 70h-7Fh, C0h-C1h and C8h-C9h of the
// returns C2h-C3h and CAh-CBh) or POP CS, which no assembler of the time wrote.
// Every other opcode follows the 8086, its undocumented ones too.
struct KeptInstruction {
  std::uint8_t first;
  std::uint8_t last;
  const char* what;
};
inline constexpr auto kKept80186Instructions = std::to_array<KeptInstruction>({
    // first last  what the core runs
    {0x0F, 0x0F, "nothing: an invalid opcode (POP CS on the 8086)"},
    {0x60, 0x62, "PUSHA, POPA, BOUND"},
    {0x63, 0x67, "nothing: invalid opcodes, as on the 80186"},
    {0x68, 0x6B, "PUSH imm16, IMUL r,r/m,imm16, PUSH imm8, IMUL r,r/m,imm8"},
    {0x6C, 0x6F, "INSB, INSW, OUTSB, OUTSW"},
    {0xC0, 0xC1, "shifts and rotates by an immediate count"},
    {0xC8, 0xC9, "ENTER, LEAVE"},
});

inline constexpr int kNoSegmentOverride = -1;
enum class Repeat : std::uint8_t { None, WhileEqual /* F3 */, WhileNotEqual /* F2 */ };

// The prefixes read so far of an instruction not yet executed.
struct Prefixes {
  bool inside = false;
  std::uint16_t start = 0;  // IP of the first, where a restarted instruction starts again
  int segmentOverride = kNoSegmentOverride;
  Repeat repeat = Repeat::None;
};

// What surrounds the processor. Service is called when execution reaches one of
// the 256 service entries (see Cpu::serviceBase); the byte there then runs as
// usual, normally an IRET.
class Machine {
 public:
  virtual std::uint8_t PortIn(std::uint16_t port) = 0;
  virtual void PortOut(std::uint16_t port, std::uint8_t value) = 0;
  virtual void Service(Cpu& cpu, std::uint8_t number) = 0;

 protected:
  ~Machine() = default;
};

enum class RunEnd {
  SliceDone,      // the slice's instructions were executed
  Halted,         // HLT: waiting for an interrupt; the next Run goes on after it
  InvalidOpcode,  // no such instruction; IP still points at it
  Stopped,        // the machine asked the run to stop (RequestStop)
  Waiting,        // a service waits (RequestWait): the next Run asks it again
};

class Cpu {
 public:
  // `memory` must hold kMemorySize bytes and outlive the processor.
  Cpu(std::uint8_t* memory, Machine& machine) : memory_(memory), machine_(&machine) {}

  Registers r;
  // Linear address of the first of 256 service entries; none while it is
  // kNoServices, which no linear address comes within 256 bytes of.
  static constexpr std::uint32_t kNoServices = 0x80000000;
  std::uint32_t serviceBase = kNoServices;

  // Executes at most `instructions` instructions, less what services charge
  // meanwhile. A step of a repeated string instruction counts one for each
  // element it took, and each prefix counts as one of its own, as the 8086
  // took each for an instruction: a run of prefixes as long as the segment
  // (which the 8086 read round and round for ever) ends the slice like any
  // loop.
  RunEnd Run(std::uint64_t instructions);
  // From a service: its work takes as long as `instructions` instructions,
  // which the running slice gives up. A charge larger than what is left of
  // the slice ends it after the service.
  void Charge(std::uint64_t instructions) { charged_ += instructions; }
  // Instructions executed and charged since the processor was made: the
  // processor's time, in instructions.
  std::uint64_t InstructionsSpent() const { return executed_ + charged_; }
  void RequestStop() { stopRequested_ = true; }
  // From a service that cannot answer yet (no key has come): the run returns
  // with the service entry still to run, so the caller can wait outside it.
  void RequestWait() { waitRequested_ = true; }
  std::uint64_t InstructionsExecuted() const { return executed_; }
  // Whether the last step read a prefix and the instruction it belongs to is
  // still to come.
  bool InsidePrefixes() const { return prefixes_.inside; }

  std::uint8_t* Memory() { return memory_; }
  std::uint8_t ReadByte(std::uint16_t segment, std::uint16_t offset) const {
    return memory_[Linear(segment, offset)];
  }
  void WriteByte(std::uint16_t segment, std::uint16_t offset, std::uint8_t value) {
    memory_[Linear(segment, offset)] = value;
  }
  // A word's high byte is at the next offset of the same segment (offset FFFFh
  // wraps to 0).
  std::uint16_t ReadWord(std::uint16_t segment, std::uint16_t offset) const {
    return static_cast<std::uint16_t>(
        ReadByte(segment, offset) | ReadByte(segment, static_cast<std::uint16_t>(offset + 1)) << 8);
  }
  void WriteWord(std::uint16_t segment, std::uint16_t offset, std::uint16_t value) {
    WriteByte(segment, offset, static_cast<std::uint8_t>(value));
    WriteByte(segment, static_cast<std::uint16_t>(offset + 1),
              static_cast<std::uint8_t>(value >> 8));
  }
  static constexpr std::uint32_t Linear(std::uint16_t segment, std::uint16_t offset) {
    return (segment * 16u + offset) & kAddressMask;
  }

  // The 8-bit registers in encoding order: AL CL DL BL AH CH DH BH.
  std::uint8_t ByteRegister(int index) const {
    return static_cast<std::uint8_t>(r.words[index & 3] >> (index & 4 ? 8 : 0));
  }
  void SetByteRegister(int index, std::uint8_t value) {
    std::uint16_t& word = r.words[index & 3];
    word = index & 4 ? static_cast<std::uint16_t>((word & 0x00FF) | value << 8)
                     : static_cast<std::uint16_t>((word & 0xFF00) | value);
  }
  bool Flag(std::uint16_t bit) const { return (r.flags & bit) != 0; }
  void SetFlag(std::uint16_t bit, bool on) {
    r.flags = static_cast<std::uint16_t>(on ? r.flags | bit : r.flags & ~bit);
  }

  void Push(std::uint16_t value);
  std::uint16_t Pop();
  // Enters interrupt `number` through the vector table, as INT n does.
  void Interrupt(std::uint8_t number);

  // Machine and stop state, for the executing code.
  Machine& machine() { return *machine_; }
  bool TakeStopRequest() {
    const bool stop = stopRequested_;
    stopRequested_ = false;
    return stop;
  }
  // HLT: the slice ends, and the next one goes on after the instruction.
  void Halt() { halted_ = true; }

 private:
  std::uint8_t* memory_;
  Machine* machine_;
  bool stopRequested_ = false;
  bool halted_ = false;
  bool waitRequested_ = false;
  Prefixes prefixes_;
  std::uint64_t executed_ = 0;
  std::uint64_t charged_ = 0;
};

}  // namespace cpu8086
