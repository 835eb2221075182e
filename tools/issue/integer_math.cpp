#include "tools/issue/integer_math.h"

namespace tools::issue {

int Sin1024(int degrees) {
  int d = degrees % 360;
  if (d < 0) d += 360;
  const int sign = d < 180 ? 1 : -1;
  if (d >= 180) d -= 180;
  const int p = d * (180 - d);
  return sign * (4096 * p / (40500 - p));
}

std::uint32_t ISqrt(std::uint64_t value) {
  std::uint64_t root = 0;
  std::uint64_t bit = std::uint64_t{1} << 62;
  while (bit > value) bit >>= 2;
  while (bit != 0) {
    if (value >= root + bit) {
      value -= root + bit;
      root = (root >> 1) + bit;
    } else {
      root >>= 1;
    }
    bit >>= 2;
  }
  return static_cast<std::uint32_t>(root);
}

}  // namespace tools::issue
