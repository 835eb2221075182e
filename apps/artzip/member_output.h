// Where the bytes of the member being unpacked go: a file, standard output, or
// nowhere when it is only tested. It counts them and keeps their CRC-32 as they
// pass, and takes no more than its limit, so memory stays the same whatever
// size the member states.
#pragma once

#include <cstdint>
#include <cstdio>
#include <span>

#include "archive/output_sink.h"

namespace artzip {

class MemberOutput {
 public:
  // `file` may be null: the bytes are counted and checked, not kept.
  MemberOutput(std::FILE* file, std::uint64_t limit) : file_(file), limit_(limit) {}

  // Bytes past the limit are dropped.
  void Take(std::span<const std::uint8_t> bytes);

  // The archive's output sink, streaming into this output up to its limit.
  archive::OutputStream SinkStream();

  std::uint64_t Size() const { return size_; }
  std::uint32_t Crc() const { return crc_; }
  bool WriteFailed() const { return writeFailed_; }

 private:
  std::FILE* file_;
  std::uint64_t limit_;
  std::uint64_t size_ = 0;
  std::uint32_t crc_ = 0;
  bool writeFailed_ = false;
};

}  // namespace artzip
