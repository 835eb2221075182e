// The article reader: twelve lines of the laid-out article in a framed window,
// the title above, moved by a line (Up, Down) or ten (PgUp, PgDn), printed with
// P, left with Esc.
#pragma once

#include <cstdint>

namespace shell {

inline constexpr std::uint16_t kWindowTop = 37;      // first pixel row of the text window
inline constexpr std::uint16_t kWindowEnd = 157;     // first row below it
inline constexpr std::uint16_t kTextRowHeight = 10;  // pixel rows per text line
inline constexpr int kWindowLines = 12;

struct ReaderState {
  // The article line shown in the window's first row, and the largest value
  // Down and PgDn take it to.
  std::int16_t TopLine = 1;
  std::int16_t LastTopLine = 2;
};
extern ReaderState Reader;

// Start-up state: the first line at the top.
void ResetReader();

void ReadArticle();

}  // namespace shell
