// The small bits of maths the picture generators share, in integers so that
// every machine draws the same pixels.
#pragma once

#include <cstdint>

namespace tools::issue {

// sin of `degrees` (any integer) times 1024, from Bhaskara's approximation:
// within 0.2 % of the true value, enough for waves and circles on screen.
int Sin1024(int degrees);
inline int Cos1024(int degrees) { return Sin1024(degrees + 90); }

// Integer square root, rounded down.
std::uint32_t ISqrt(std::uint64_t value);

// A fixed-seed pseudo-random sequence (a linear congruential generator): the
// same stars and the same terrain on every run.
struct Lcg {
  std::uint32_t state;
  explicit Lcg(std::uint32_t seed) : state(seed) {}
  // 0 .. bound - 1; bound at least 1.
  int Next(int bound) {
    state = state * 1664525u + 1013904223u;
    return static_cast<int>((state >> 8) % static_cast<std::uint32_t>(bound));
  }
};

}  // namespace tools::issue
