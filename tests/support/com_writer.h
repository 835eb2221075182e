// A tiny assembler for the .COM programs the tests run: the few instructions
// they need, by name, and texts placed behind the code with their addresses
// patched in. Programs are made here at test time, never kept as blobs.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace test_support {

class ComWriter {
 public:
  static constexpr std::uint16_t kOrigin = 0x100;

  ComWriter& Bytes(std::initializer_list<std::uint8_t> bytes) {
    code_.insert(code_.end(), bytes);
    return *this;
  }
  // mov r16, imm16 (0 AX, 1 CX, 2 DX, 3 BX, 4 SP, 5 BP, 6 SI, 7 DI)
  ComWriter& Mov(int reg, std::uint16_t value) {
    code_.push_back(static_cast<std::uint8_t>(0xB8 + reg));
    Word(value);
    return *this;
  }
  ComWriter& MovAh(std::uint8_t value) { return Bytes({0xB4, value}); }
  ComWriter& Int(std::uint8_t number) { return Bytes({0xCD, number}); }
  // mov reg, offset of `text` (placed behind the code)
  ComWriter& Address(int reg, std::string text) {
    code_.push_back(static_cast<std::uint8_t>(0xB8 + reg));
    fixups_.push_back({code_.size(), std::move(text)});
    Word(0);
    return *this;
  }
  // INT 21h AH=4Ch with AL as it is.
  ComWriter& ExitWithAl() { return MovAh(0x4C).Int(0x21); }
  ComWriter& Exit(std::uint8_t code) {
    return Mov(0, static_cast<std::uint16_t>(0x4C00 | code)).Int(0x21);
  }
  // jnc over the next `skip` bytes (ExitWithAl is 4, Exit 5)
  ComWriter& JumpIfNoCarry(std::uint8_t skip) { return Bytes({0x73, skip}); }

  std::vector<std::uint8_t> Build() const {
    std::vector<std::uint8_t> image = code_;
    for (const auto& [at, text] : fixups_) {
      const auto address = static_cast<std::uint16_t>(kOrigin + image.size());
      image[at] = static_cast<std::uint8_t>(address);
      image[at + 1] = static_cast<std::uint8_t>(address >> 8);
      image.insert(image.end(), text.begin(), text.end());
    }
    return image;
  }

 private:
  void Word(std::uint16_t value) {
    code_.push_back(static_cast<std::uint8_t>(value));
    code_.push_back(static_cast<std::uint8_t>(value >> 8));
  }
  struct Fixup {
    std::size_t at;
    std::string text;
  };
  std::vector<std::uint8_t> code_;
  std::vector<Fixup> fixups_;
};

}  // namespace test_support
