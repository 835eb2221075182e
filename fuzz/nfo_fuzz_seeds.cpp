// Writes nfo_fuzz's seeds into CORPUS/nfo: small .COM programs made by the
// tests' assembler that call the services a program may use.
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

#include "tests/support/com_writer.h"

namespace {

using test_support::ComWriter;
constexpr int kAX = 0, kCX = 1, kDX = 2, kBX = 3;

void Write(const std::filesystem::path& folder, const std::string& name,
           const std::vector<std::uint8_t>& bytes) {
  std::ofstream(folder / name, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const std::filesystem::path folder = std::filesystem::path(argv[1]) / "nfo";
  std::filesystem::create_directories(folder);
  Write(folder, "text", ComWriter{}.MovAh(0x09).Address(kDX, "Hello$").Int(0x21).Exit(0).Build());
  Write(folder, "screen",
        ComWriter{}
            .Mov(kAX, 0x0003)
            .Int(0x10)
            .Mov(kAX, 0xB800)
            .Bytes({0x8E, 0xC0, 0x31, 0xFF})  // mov es, ax; xor di, di
            .Mov(kCX, 2000)
            .Mov(kAX, 0x1F41)
            .Bytes({0xF3, 0xAB})  // rep stosw
            .MovAh(0x00)
            .Int(0x16)
            .Exit(0)
            .Build());
  Write(folder, "file",
        ComWriter{}
            .Mov(kAX, 0x3D00)
            .Address(kDX, "NFO.COM\0")
            .Int(0x21)
            .Bytes({0x89, 0xC3})
            .Mov(kAX, 0x3F00)
            .Mov(kCX, 16)
            .Address(kDX, std::string(16, '\0'))
            .Int(0x21)
            .MovAh(0x3E)
            .Int(0x21)
            .Exit(0)
            .Build());
  Write(folder, "memory",
        ComWriter{}
            .Mov(kBX, 0x1000)
            .MovAh(0x4A)
            .Int(0x21)
            .MovAh(0x48)
            .Mov(kBX, 16)
            .Int(0x21)
            .Bytes({0x8E, 0xC0, 0x26, 0xC7, 0x06, 0x00, 0x00, 0x34,
                    0x12})  // mov es, ax; mov [es:0], 1234h
            .Mov(kAX, 0x3521)
            .Int(0x21)
            .Exit(0)
            .Build());
  Write(folder, "strings",
        ComWriter{}
            .Mov(kCX, 0xFFFF)
            .Bytes({0xF3, 0xA4, 0xF2, 0xAE, 0x60, 0x61, 0xC8, 4, 0, 3, 0xC9})
            .Exit(0)
            .Build());
  // What long runs found: programs that ask the services for as much work as
  // they can, over and over, and never wait.
  const std::initializer_list<std::uint8_t> kNextSegmentToDs = {
      0x8C, 0xC8, 0x05, 0x00, 0x10, 0x8E, 0xD8};  // mov ax, cs; add ax, 1000h; mov ds, ax
  Write(folder, "string-without-end",
        ComWriter{}
            .Bytes(kNextSegmentToDs)
            .Mov(kDX, 0)
            .MovAh(0x09)
            .Bytes({0xCD, 0x21, 0xEB, 0xFA})  // int 21h; jmp back to the mov ah, 09h
            .Build());
  Write(folder, "line-feed-flood",
        ComWriter{}
            .Bytes(kNextSegmentToDs)
            .Bytes({0x1E, 0x07, 0x31, 0xFF})  // push ds; pop es; xor di, di
            .Mov(kCX, 0xFFFF)
            .Mov(kAX, '\n')
            .Bytes({0xF3, 0xAA})  // rep stosb
            .Mov(kDX, 0)
            .Mov(kBX, 1)
            .Mov(kCX, 0xFFFF)
            .MovAh(0x40)
            .Bytes({0xCD, 0x21, 0xEB, 0xFA})  // int 21h; jmp back to the mov ah, 40h
            .Build());
  Write(folder, "lock-flood",
        ComWriter{}
            .Mov(kAX, 0x0040)
            .Bytes({0x8E, 0xD8})                    // mov ds, ax
            .Bytes({0x80, 0x36, 0x17, 0x00, 0x70})  // xor byte [17h], 70h: every lock bit
            .MovAh(0x01)
            .Bytes({0xCD, 0x16, 0xEB, 0xF5})  // int 16h; jmp back to the xor
            .Build());
  // Names sought for ever: one the issue lacks, in a folder it lacks, and a
  // file opened and closed.
  Write(folder, "lookup-loop",
        ComWriter{}
            .Mov(kAX, 0x4300)
            .Address(kDX, std::string("SUB\\NONE\\X.TXT") + '\0')
            .Bytes({0xCD, 0x21, 0xEB, 0xF6})  // int 21h; jmp back to the mov ax
            .Build());
  Write(folder, "open-loop",
        ComWriter{}
            .Mov(kAX, 0x3D00)
            .Address(kDX, std::string("SUB\\DEEP\\A.TXT") + '\0')
            .Int(0x21)
            .Bytes({0x89, 0xC3, 0xB4, 0x3E})  // mov bx, ax; mov ah, 3Eh
            .Bytes({0xCD, 0x21, 0xEB, 0xF0})  // int 21h; jmp back to the open
            .Build());
  Write(folder, "never-waits",
        ComWriter{}.Bytes({0x40, 0xD1, 0xC3, 0xEB, 0xFB}).Build());  // inc ax; rol bx, 1; jmp back
  return 0;
}
