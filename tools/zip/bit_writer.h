// Packs bit fields into bytes least significant bit first: the first field
// starts at bit 0 of the first byte, and a field that does not fit into the
// current byte goes on at bit 0 of the next.
#pragma once

#include <cstdint>
#include <vector>

namespace tools {

class BitWriter {
 public:
  // Appends the low `width` bits of value (width 0 to 16).
  void Write(uint32_t value, int width);
  // Pads the last byte with zero bits and hands over the bytes.
  std::vector<uint8_t> Finish();

 private:
  std::vector<uint8_t> bytes_;
  uint32_t pending_ = 0;  // bits not yet moved into bytes_, from bit 0 up
  int pendingBits_ = 0;
};

}  // namespace tools
