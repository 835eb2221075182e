// INT 21h's file functions for a child program. Files are read through the
// reader's own file layer, so a name reaches exactly what the reader could
// open: files in or below the folder, nothing else. Nothing is ever
// written: every function that would create, change or delete a file, and
// every open for writing, is refused with "access denied". Handles 1 and 2
// write to the console.
#include <algorithm>
#include <array>
#include <span>
#include <string_view>

#include "platform/child_program.h"
#include "platform/console.h"
#include "platform/host_files.h"

namespace platform {
namespace {

using cpu8086::AH;
using cpu8086::AL;
using cpu8086::AX;
using cpu8086::BX;
using cpu8086::Cpu;
using cpu8086::CX;
using cpu8086::DS;
using cpu8086::DX;

constexpr std::uint16_t kStandardOutput = 1;
constexpr std::uint16_t kStandardError = 2;
constexpr std::uint8_t kAccessModeBits = 0x07;  // 0: read only
constexpr std::uint16_t kLongestName = 128;
constexpr std::uint16_t kArchiveAttribute = 0x20;
constexpr std::uint16_t kConsoleDeviceInfo = 0x80D3;
constexpr std::uint16_t kDiskFileInfo = 0x0002;  // a file on drive C:

// What a read or a write goes through: one segment's worth.
std::array<std::uint8_t, kSegmentSize> Transfer;

// The ASCIIZ name at DS:DX, cut at kLongestName characters (in Transfer).
std::string_view NameAt(const Cpu& cpu) {
  std::size_t length = 0;
  for (std::uint16_t i = 0; i < kLongestName; ++i) {
    const std::uint8_t c =
        cpu.ReadByte(cpu.r.segments[DS], static_cast<std::uint16_t>(cpu.r.words[DX] + i));
    if (c == 0) break;
    Transfer[length++] = c;
  }
  return {reinterpret_cast<const char*>(Transfer.data()), length};
}

DosFile* OpenHandle(Cpu& cpu, ChildState& child) {
  const std::uint16_t handle = cpu.r.words[BX];
  if (handle < kFirstFileHandle || handle >= kChildHandles) return nullptr;
  DosFile& file = child.files[handle];
  return file.handle.number == 0 ? nullptr : &file;
}

void Open(Cpu& cpu, ChildState& child) {
  if ((cpu.ByteRegister(AL) & kAccessModeBits) != 0) return ReturnResult(cpu, kErrorAccessDenied);
  const auto free = std::find_if(child.files.begin() + kFirstFileHandle, child.files.end(),
                                 [](const DosFile& file) { return file.handle.number == 0; });
  if (free == child.files.end()) return ReturnResult(cpu, kErrorTooManyOpenFiles);
  OpenFile(*free, NameAt(cpu));
  const std::uint16_t error = IoResult();
  if (error != 0) {
    *free = DosFile{};
    return ReturnResult(cpu, error);
  }
  cpu.r.words[AX] = static_cast<std::uint16_t>(free - child.files.begin());
  ReturnResult(cpu, 0);
}

// The layer's own numbers (a read error) are "access denied" to the program.
std::uint16_t DosError(std::uint16_t error) {
  return error > kErrorInvalidHandle ? kErrorAccessDenied : error;
}

void Read(Cpu& cpu, ChildState& child) {
  DosFile* file = OpenHandle(cpu, child);
  if (file == nullptr) {
    // The standard input reads nothing; other handles are not open.
    if (cpu.r.words[BX] < kFirstFileHandle) {
      cpu.r.words[AX] = 0;
      return ReturnResult(cpu, 0);
    }
    return ReturnResult(cpu, kErrorInvalidHandle);
  }
  const std::uint16_t count = BlockRead(*file, std::span(Transfer).first(cpu.r.words[CX]));
  if (const std::uint16_t error = IoResult(); error != 0) return ReturnResult(cpu, DosError(error));
  for (std::uint16_t i = 0; i < count; ++i) {
    cpu.WriteByte(cpu.r.segments[DS], static_cast<std::uint16_t>(cpu.r.words[DX] + i), Transfer[i]);
  }
  cpu.Charge(count);
  cpu.r.words[AX] = count;
  ReturnResult(cpu, 0);
}

void Write(Cpu& cpu) {
  const std::uint16_t handle = cpu.r.words[BX];
  if (handle != kStandardOutput && handle != kStandardError)
    return ReturnResult(cpu, kErrorAccessDenied);
  const std::uint16_t length = cpu.r.words[CX];
  for (std::uint16_t i = 0; i < length; ++i) {
    Transfer[i] = cpu.ReadByte(cpu.r.segments[DS], static_cast<std::uint16_t>(cpu.r.words[DX] + i));
  }
  ConsoleOutput(cpu, {reinterpret_cast<const char*>(Transfer.data()), length});
  cpu.r.words[AX] = cpu.r.words[CX];
  ReturnResult(cpu, 0);
}

// AH=42h: CX:DX from the start, the current position or the end (AL 0-2).
void Seek(Cpu& cpu, ChildState& child) {
  DosFile* file = OpenHandle(cpu, child);
  if (file == nullptr) return ReturnResult(cpu, kErrorInvalidHandle);
  const auto distance =
      static_cast<std::int32_t>(std::uint32_t{cpu.r.words[CX]} << 16 | cpu.r.words[DX]);
  std::int32_t base = 0;
  switch (cpu.ByteRegister(AL)) {
    case 0: break;
    case 1: base = FilePos(*file); break;
    case 2: base = FileSize(*file); break;
    default: return ReturnResult(cpu, kErrorInvalidFunction);
  }
  const auto position = static_cast<std::int32_t>(static_cast<std::uint32_t>(base) +
                                                  static_cast<std::uint32_t>(distance));
  platform::Seek(*file, position);
  if (const std::uint16_t error = IoResult(); error != 0) return ReturnResult(cpu, DosError(error));
  cpu.r.words[AX] = static_cast<std::uint16_t>(position);
  cpu.r.words[DX] = static_cast<std::uint16_t>(static_cast<std::uint32_t>(position) >> 16);
  ReturnResult(cpu, 0);
}

void Close(Cpu& cpu, ChildState& child) {
  DosFile* file = OpenHandle(cpu, child);
  if (file == nullptr) return ReturnResult(cpu, kErrorInvalidHandle);
  CloseFile(*file);
  *file = DosFile{};
  ReturnResult(cpu, DosError(IoResult()));
}

void Attributes(Cpu& cpu) {
  if (cpu.ByteRegister(AL) != 0) return ReturnResult(cpu, kErrorAccessDenied);
  const HostFile found = FindHostFile(NameAt(cpu));
  if (found.error == 0) cpu.r.words[CX] = kArchiveAttribute;
  ReturnResult(cpu, found.error);
}

void DeviceInfo(Cpu& cpu, ChildState& child) {
  if (cpu.ByteRegister(AL) != 0) return ReturnResult(cpu, kErrorInvalidFunction);
  if (cpu.r.words[BX] < kFirstFileHandle) {
    cpu.r.words[DX] = kConsoleDeviceInfo;
  } else if (OpenHandle(cpu, child) != nullptr) {
    cpu.r.words[DX] = kDiskFileInfo;
  } else {
    return ReturnResult(cpu, kErrorInvalidHandle);
  }
  ReturnResult(cpu, 0);
}

}  // namespace

bool DosFileService(Cpu& cpu, ChildState& child) {
  switch (cpu.ByteRegister(AH)) {
    case 0x39:
    case 0x3A:
    case 0x3C:
    case 0x41:
    case 0x56:
    case 0x5A:
    case 0x5B:
    case 0x6C:
      ReturnResult(cpu, kErrorAccessDenied);  // make, remove, create, delete, rename
      return true;
    case 0x3B: ReturnResult(cpu, kErrorPathNotFound); return true;  // the folder stays
    case 0x3D: Open(cpu, child); return true;
    case 0x3E: Close(cpu, child); return true;
    case 0x3F: Read(cpu, child); return true;
    case 0x40: Write(cpu); return true;
    case 0x42: Seek(cpu, child); return true;
    case 0x43: Attributes(cpu); return true;
    case 0x44: DeviceInfo(cpu, child); return true;
    case 0x4E:
    case 0x4F: ReturnResult(cpu, kErrorNoMoreFiles); return true;
    default: return false;
  }
}

}  // namespace platform
