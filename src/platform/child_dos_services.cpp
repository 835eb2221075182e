// INT 21h for a child program: console input and output, the interrupt
// vectors, the version, the time, the current drive and folder, ending. The
// file functions and the memory functions have files of their own.
#include <array>
#include <string_view>

#include "platform/bios_keyboard.h"
#include "platform/child_program.h"
#include "platform/clock.h"
#include "platform/console.h"

namespace platform {
namespace {

using cpu8086::AH;
using cpu8086::AL;
using cpu8086::AX;
using cpu8086::BX;
using cpu8086::CH;
using cpu8086::CL;
using cpu8086::Cpu;
using cpu8086::CX;
using cpu8086::DH;
using cpu8086::DL;
using cpu8086::DS;
using cpu8086::DX;
using cpu8086::ES;

constexpr std::uint8_t kStringEnd = '$';
constexpr std::uint8_t kDriveC = 2;
constexpr std::uint8_t kDosMajorVersion = 5;
constexpr std::string_view kCurrentFolder = "QUINTARO";  // below C:\, without it

void Write(Cpu& cpu, std::uint8_t character) {
  ConsoleOutput(cpu, std::string_view(reinterpret_cast<const char*>(&character), 1));
}

// AH=09h: the string at DS:DX up to "$"; one without an end stops after a
// segment's worth of bytes, where DOS's offset came round to where it began.
void WriteString(Cpu& cpu) {
  static std::array<char, kSegmentSize> text;
  std::uint16_t offset = cpu.r.words[DX];
  std::size_t length = 0;
  while (length < text.size()) {
    const std::uint8_t character = cpu.ReadByte(cpu.r.segments[DS], offset++);
    if (character == kStringEnd) break;
    text[length++] = static_cast<char>(character);
  }
  ConsoleOutput(cpu, {text.data(), length});
}

// AH=01h/07h/08h: a character from the keyboard, or a wait for one.
void ReadCharacter(Cpu& cpu, bool echo) {
  const auto key = TakeKeystroke();
  if (!key) return cpu.RequestWait();
  if (echo) Write(cpu, key->character);
  cpu.SetByteRegister(AL, key->character);
}

// AH=06h: DL=FFh reads a character if one waits (ZF clear) or none (ZF set);
// any other DL is written.
void DirectConsole(Cpu& cpu) {
  if (cpu.ByteRegister(DL) != 0xFF) {
    Write(cpu, cpu.ByteRegister(DL));
    return;
  }
  const auto key = TakeKeystroke();
  SetReturnFlag(cpu, cpu8086::kZero, !key);
  if (key) cpu.SetByteRegister(AL, key->character);
}

void Vector(Cpu& cpu, bool set) {
  const auto at = static_cast<std::uint16_t>(cpu.ByteRegister(AL) * 4);
  if (set) {
    cpu.WriteWord(0, at, cpu.r.words[DX]);
    cpu.WriteWord(0, static_cast<std::uint16_t>(at + 2), cpu.r.segments[DS]);
  } else {
    cpu.r.words[BX] = cpu.ReadWord(0, at);
    cpu.r.segments[ES] = cpu.ReadWord(0, static_cast<std::uint16_t>(at + 2));
  }
}

void CurrentFolder(Cpu& cpu) {
  std::uint16_t offset = cpu.r.words[cpu8086::SI];
  for (const char c : kCurrentFolder)
    cpu.WriteByte(cpu.r.segments[DS], offset++, static_cast<std::uint8_t>(c));
  cpu.WriteByte(cpu.r.segments[DS], offset, 0);
  ReturnResult(cpu, 0);
}

}  // namespace

void ConsoleOutput(Cpu& cpu, std::string_view text) {
  const std::uint64_t rowsBefore = ConsoleRowsScrolled();
  ConsoleWrite(text);
  cpu.Charge(text.size() + (ConsoleRowsScrolled() - rowsBefore) * kRowScrollCost);
}

void ReturnResult(Cpu& cpu, std::uint16_t error) {
  SetReturnFlag(cpu, cpu8086::kCarry, error != 0);
  if (error != 0) cpu.r.words[AX] = error;
}

void EndChild(Cpu& cpu, ChildState& child, int exitCode) {
  child.exitCode = exitCode;
  cpu.RequestStop();
}

void FailChild(Cpu& cpu, ChildState& child) {
  child.failed = true;
  cpu.RequestStop();
}

void DosService(Cpu& cpu, ChildState& child) {
  if (DosFileService(cpu, child) || DosMemoryService(cpu, child)) return;
  switch (cpu.ByteRegister(AH)) {
    case 0x00: EndChild(cpu, child, 0); break;
    case 0x01: ReadCharacter(cpu, true); break;
    case 0x02: Write(cpu, cpu.ByteRegister(DL)); break;
    case 0x06: DirectConsole(cpu); break;
    case 0x07:
    case 0x08: ReadCharacter(cpu, false); break;
    case 0x09: WriteString(cpu); break;
    case 0x0B: cpu.SetByteRegister(AL, PeekKeystroke() ? 0xFF : 0x00); break;
    case 0x0C: {
      // Empty the type-ahead buffer, then one of the input functions.
      while (TakeKeystroke()) {
      }
      const std::uint8_t then = cpu.ByteRegister(AL);
      if (then == 0x01 || then == 0x06 || then == 0x07 || then == 0x08) {
        cpu.SetByteRegister(AH, then);
        DosService(cpu, child);
      }
      break;
    }
    case 0x0E: cpu.SetByteRegister(AL, 3); break;  // drives A: to C:
    case 0x19: cpu.SetByteRegister(AL, kDriveC); break;
    case 0x25: Vector(cpu, true); break;
    case 0x2C: {
      const TimeOfDay time = GetTime();
      cpu.r.words[CX] = static_cast<std::uint16_t>(time.hour << 8 | time.minute);
      cpu.r.words[DX] = static_cast<std::uint16_t>(time.second << 8 | time.hundredths);
      break;
    }
    case 0x30:
      cpu.r.words[AX] = kDosMajorVersion;
      cpu.r.words[BX] = 0;
      cpu.r.words[CX] = 0;
      break;
    case 0x35: Vector(cpu, false); break;
    case 0x47: CurrentFolder(cpu); break;
    case 0x4C: EndChild(cpu, child, cpu.ByteRegister(AL)); break;
    case 0x62: cpu.r.words[BX] = child.psp; break;
    default: ReturnResult(cpu, kErrorInvalidFunction); break;
  }
}

}  // namespace platform
