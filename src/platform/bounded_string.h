// A text of at most N bytes of the PC character set (code page 437), as the
// program's strings were on the PC: assigning a longer text keeps its first N
// characters, appending to a full string drops the character.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace platform {

template <std::size_t N>
class BoundedString {
  static_assert(N >= 1 && N <= 255, "a length byte holds at most 255");

 public:
  static constexpr std::size_t kCapacity = N;

  constexpr BoundedString() = default;
  constexpr BoundedString(std::string_view text) {
    Assign(text);
  }                                                            // NOLINT: strings convert freely
  constexpr BoundedString(const char* text) { Assign(text); }  // NOLINT

  constexpr void Assign(std::string_view text) {
    length_ = static_cast<std::uint8_t>(text.size() < N ? text.size() : N);
    for (std::size_t i = 0; i < length_; ++i) chars_[i] = text[i];
  }
  constexpr void Append(char c) {
    if (length_ < N) chars_[length_++] = c;
  }
  constexpr void Append(std::string_view text) {
    for (char c : text) Append(c);
  }
  constexpr void Clear() { length_ = 0; }
  // Keeps the first `length` characters (no-op when the text is shorter).
  constexpr void Truncate(std::size_t length) {
    if (length < length_) length_ = static_cast<std::uint8_t>(length);
  }

  constexpr std::size_t size() const { return length_; }
  constexpr bool empty() const { return length_ == 0; }
  constexpr char operator[](std::size_t i) const { return chars_[i]; }
  constexpr char& operator[](std::size_t i) { return chars_[i]; }
  constexpr std::string_view view() const { return {chars_.data(), length_}; }
  constexpr operator std::string_view() const { return view(); }  // NOLINT

  friend constexpr bool operator==(const BoundedString& a, const BoundedString& b) {
    return a.view() == b.view();
  }

 private:
  std::uint8_t length_ = 0;
  std::array<char, N> chars_{};
};

using String255 = BoundedString<255>;

}  // namespace platform
