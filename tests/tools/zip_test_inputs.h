// Member contents that take the ZIP encoders and decoders through their
// corners, shared by the writer's tests and the archive reader's round trips.
// Everything is generated from fixed seeds, so every run sees the same bytes.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace zip_test {

struct Input {
  std::string name;  // usable as a test name and as a DOS member name stem
  std::vector<uint8_t> data;
  friend void PrintTo(const Input& c, std::ostream* out) { *out << c.name; }
};

// xorshift32: small, and the same on every platform.
class Random {
 public:
  explicit Random(uint32_t seed) : state_(seed) {}
  uint32_t Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
  }
  uint32_t Below(uint32_t bound) { return Next() % bound; }

 private:
  uint32_t state_;
};

inline std::vector<uint8_t> RandomBytes(size_t size, uint32_t alphabet, uint32_t seed) {
  Random random(seed);
  std::vector<uint8_t> bytes(size);
  for (uint8_t& byte : bytes) byte = static_cast<uint8_t>(random.Below(alphabet));
  return bytes;
}

inline constexpr const char* kSyllables[] = {"ka", "lo", "mi", "ne",  "ru", "sta", "ter", "qui",
                                             "on", "da", "ve", "sol", "pa", "ri",  "um",  "zen"};

// Magazine-like prose: words from a fixed vocabulary of made-up words, with
// punctuation and CR LF line ends near column 70, so that strings repeat the way
// they do in real articles.
inline std::vector<uint8_t> Text(size_t size, uint32_t seed) {
  Random random(seed);
  std::vector<std::string> words;
  for (int i = 0; i < 300; ++i) {
    std::string word;
    for (uint32_t n = 1 + random.Below(4); n > 0; --n) word += kSyllables[random.Below(16)];
    words.push_back(word);
  }
  std::vector<uint8_t> text;
  size_t column = 0;
  bool sentenceStart = true;
  while (text.size() < size) {
    // Common words come far more often than rare ones, as in real text.
    std::string word = words[random.Below(1 + random.Below(static_cast<uint32_t>(words.size())))];
    if (sentenceStart) word[0] = static_cast<char>(word[0] - 'a' + 'A');
    sentenceStart = random.Below(10) == 0;
    if (sentenceStart) word += random.Below(3) == 0 ? "!" : ".";
    if (column + word.size() > 70) {
      text.push_back('\r');
      text.push_back('\n');
      column = 0;
    } else if (column > 0) {
      text.push_back(' ');
      ++column;
    }
    text.insert(text.end(), word.begin(), word.end());
    column += word.size();
  }
  text.resize(size);
  return text;
}

inline std::vector<Input> Inputs() {
  std::vector<Input> inputs;
  inputs.push_back({"empty", {}});
  inputs.push_back({"one_byte", {'Q'}});

  std::vector<uint8_t> allValues(256);
  for (int i = 0; i < 256; ++i) allValues[i] = static_cast<uint8_t>(i);
  inputs.push_back({"all_byte_values", allValues});

  // LZW meets strings that repeat the string just coded; Reduce copies from
  // distance 1 far past its own start.
  inputs.push_back({"long_run", std::vector<uint8_t>(100000, 'a')});

  // 90h is Reduce's escape byte: alone, in runs and next to 00h.
  std::vector<uint8_t> escapes;
  Random random(7);
  for (int i = 0; i < 4000; ++i) {
    const uint32_t pick = random.Below(4);
    escapes.push_back(pick == 0 ? 0x90 : pick == 1 ? 0x00 : static_cast<uint8_t>(random.Next()));
  }
  escapes.insert(escapes.end(), 600, 0x90);
  inputs.push_back({"escape_bytes", escapes});

  inputs.push_back({"incompressible", RandomBytes(65536, 256, 12345)});
  // Few distinct bytes in random order: the LZW table fills every 40 KB or so.
  inputs.push_back({"table_fills", RandomBytes(300000, 6, 99)});
  inputs.push_back({"text_20k", Text(20 * 1024, 1)});
  inputs.push_back({"text_1m", Text(1024 * 1024, 2)});
  return inputs;
}

inline Input InputNamed(const std::string& name) {
  for (Input& input : Inputs()) {
    if (input.name == name) return std::move(input);
  }
  return {name, {}};
}

}  // namespace zip_test
