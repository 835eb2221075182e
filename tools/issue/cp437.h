// The PC character set: which Unicode character each code shows.
#pragma once

#include <cstdint>

namespace tools::issue {

// Codes 32-255; the control codes 0-31 have no character of their own here.
char32_t Cp437ToUnicode(std::uint8_t code);

}  // namespace tools::issue
