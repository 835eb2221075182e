// Writes nfo_fuzz's seeds into CORPUS/nfo: small .COM programs made by the
// tests' assembler that call the services a program may use.
#include <filesystem>
#include <fstream>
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
  return 0;
}
