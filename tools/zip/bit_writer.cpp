#include "tools/zip/bit_writer.h"

#include <utility>

namespace tools {

void BitWriter::Write(uint32_t value, int width) {
  pending_ |= (value & ((1u << width) - 1)) << pendingBits_;
  pendingBits_ += width;
  while (pendingBits_ >= 8) {
    bytes_.push_back(static_cast<uint8_t>(pending_));
    pending_ >>= 8;
    pendingBits_ -= 8;
  }
}

std::vector<uint8_t> BitWriter::Finish() {
  if (pendingBits_ > 0) bytes_.push_back(static_cast<uint8_t>(pending_));
  pending_ = 0;
  pendingBits_ = 0;
  return std::exchange(bytes_, {});
}

}  // namespace tools
