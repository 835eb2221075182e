// Scrolling the reader's window: moving a band of whole rows of VideoScreen up
// or down, two bytes at a time, in the direction that keeps an overlapping band
// intact. Neither waits for the retrace.
#pragma once

#include <cstdint>

namespace graphics {

// Rows sourceRow .. sourceRow + rowCount - 1 go to targetRow ..; the caller
// passes targetRow <= sourceRow. Copies front to back.
void ScrollWindowUp(std::uint16_t sourceRow, std::uint16_t targetRow, std::uint16_t rowCount);

// The same for targetRow >= sourceRow. Copies back to front.
void ScrollWindowDown(std::uint16_t sourceRow, std::uint16_t targetRow, std::uint16_t rowCount);

}  // namespace graphics
