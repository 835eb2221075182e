// The two ends both decoders share: the member's compressed bits, taken a
// chunk at a time, and the decoded bytes, gathered in a ring that matches
// reach back into and handed on whenever it is full.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

#include "zip_methods/member_codec.h"

namespace zip_methods {

// The member's bits, least significant bit of each byte first.
class BitInput {
 public:
  explicit BitInput(const ReadCompressed& read) : read_(read) {}

  // Makes `count` bits (at most 32) ready if the data still has them; returns
  // how many are ready, which may be more.
  unsigned Fill(unsigned count) {
    if (have_ < count && end_ - next_ >= sizeof(std::uint64_t)) {
      // As many whole bytes as the 64-bit buffer takes, in one load.
      std::uint64_t word;
      std::memcpy(&word, chunk_.data() + next_, sizeof word);
      const unsigned bytes = (63 - have_) / 8;
      bits_ |= (word & ((std::uint64_t{1} << (8 * bytes)) - 1)) << have_;
      next_ += bytes;
      have_ += 8 * bytes;
      return have_;
    }
    while (have_ < count) {
      if (next_ == end_) {
        end_ = read_(chunk_);
        next_ = 0;
        fetched_ += end_;
        if (end_ == 0) break;
      }
      bits_ |= std::uint64_t{chunk_[next_++]} << have_;
      have_ += 8;
    }
    return have_;
  }

  // The ready bits, the next one in bit 0; bits past the data's end are zero.
  std::uint32_t Peek() const { return static_cast<std::uint32_t>(bits_); }

  void Drop(unsigned count) {
    bits_ >>= count;
    have_ -= count;
    used_ += count;
  }

  // The next `count` bits (at most 16), or nothing when the data ends first.
  std::optional<std::uint32_t> Take(unsigned count) {
    if (Fill(count) < count) return std::nullopt;
    const std::uint32_t value = Peek() & ((1u << count) - 1);
    Drop(count);
    return value;
  }

  // Drops what is left of the byte the last bit came from. Bytes are loaded
  // whole, so those bits are ready.
  void SkipToByte() { Drop((8 - used_ % 8) % 8); }

  // Bytes fetched of which no bit was used.
  std::uint64_t UnusedBytes() const { return fetched_ - (used_ + 7) / 8; }

 private:
  static constexpr std::size_t kChunkSize = 4096;

  const ReadCompressed& read_;
  std::array<std::uint8_t, kChunkSize> chunk_;
  std::size_t next_ = 0;
  std::size_t end_ = 0;
  std::uint64_t bits_ = 0;
  unsigned have_ = 0;
  std::uint64_t fetched_ = 0;
  std::uint64_t used_ = 0;
};

// The decoded bytes: a ring that holds the largest window (Deflate's 32 KB)
// twice over and goes out whenever it is full. It starts as zeros, which a
// match reaching back before the first byte copies; a decoder for which such
// a match is damage checks the distance against Written() first.
class OutputWindow {
 public:
  explicit OutputWindow(const WriteDecoded& write) : write_(write), ring_(kRingSize, 0) {}

  void Put(std::uint8_t byte) {
    ring_[at_++] = byte;
    if (at_ == kRingSize) Flush();
  }

  void Copy(std::size_t distance, std::uint64_t length) {
    if (distance <= at_ && at_ + length < kRingSize) {
      // Neither end wraps: a plain forward copy, byte by byte as the copy may
      // overlap what it writes.
      std::uint8_t* to = ring_.data() + at_;
      const std::uint8_t* from = to - distance;
      for (std::uint64_t i = 0; i < length; ++i) to[i] = from[i];
      at_ += static_cast<std::size_t>(length);
      return;
    }
    for (; length > 0; --length) Put(ring_[(at_ - distance) & (kRingSize - 1)]);
  }

  void Flush() {
    if (at_ > start_) write_({ring_.data() + start_, at_ - start_});
    written_ += at_ - start_;
    if (at_ == kRingSize) at_ = 0;
    start_ = at_;
  }

  std::uint64_t Written() const { return written_ + (at_ - start_); }

 private:
  static constexpr std::size_t kRingSize = std::size_t{1} << 16;

  const WriteDecoded& write_;
  std::vector<std::uint8_t> ring_;
  std::size_t at_ = 0;
  std::size_t start_ = 0;  // the first byte not yet handed on
  std::uint64_t written_ = 0;
};

}  // namespace zip_methods
