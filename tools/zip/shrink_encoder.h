// Shrink (ZIP method 1): LZW with codes of 9 to 13 bits, written least
// significant bit first. Code 256 escapes two commands: 256,1 widens the codes
// by one bit, 256,2 frees every entry that no other entry extends (a partial
// clear), after which freed codes are handed out again lowest first.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace tools {

struct ShrinkOptions {
  // The table counts as full, and is partially cleared, once the next code to
  // hand out reaches this value (258 to 8192). 8192 is the real table; less
  // brings partial clears into small inputs, for tests of decoders that accept
  // a clear at any time. Some readers take a clear before the table is really
  // full differently, so archives for other programs keep 8192.
  int codeLimit = 8192;
};

std::vector<uint8_t> Shrink(std::span<const uint8_t> data, const ShrinkOptions& options = {});

// Shrunk member data of exactly these codes, at a width that starts at 9 bits
// and grows by one after every 256,1: for hand-made and damaged members.
std::vector<uint8_t> ShrunkCodes(std::span<const uint16_t> codes);

}  // namespace tools
