// The two range algorithms the program uses that the libc++ of Debian's
// Emscripten (13) lacks. The web preset includes this header first in every
// file; with a libc++ that has them it adds nothing.
#pragma once

#include <algorithm>
#include <iterator>

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 15000
namespace std::ranges {

template <typename Range, typename Value>
void fill(Range&& range, const Value& value) {
  std::fill(std::begin(range), std::end(range), value);
}

template <typename Range, typename Output>
Output copy(Range&& range, Output out) {
  return std::copy(std::begin(range), std::end(range), out);
}

}  // namespace std::ranges
#endif
