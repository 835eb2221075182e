// Sprite banks and the two blitters.
//
// A ".SPR" bank, all numbers 16-bit little-endian, offsets from the bank's first
// byte:
//   0          8 bytes  EntrySlot: each blit copies the entry it draws here and
//                       reads the sprite's fields from it (so drawing writes
//                       into the bank)
//   8 + 8k     8 bytes  SpriteEntry of sprite k: Width, Height, RowSkip,
//                       DataOffset (no count, no end mark)
//   DataOffset          Height rows of Width pixels, top row first
// RowSkip is added to the target offset after each row: 320 - Width for the
// 320-byte rows of a frame buffer.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/memory.h"

namespace graphics {

struct SpriteEntry {
  std::uint16_t Width;
  std::uint16_t Height;
  std::uint16_t RowSkip;
  std::uint16_t DataOffset;
};

inline constexpr std::uint16_t kEntrySlotOffset = 0;
inline constexpr std::uint16_t kSpriteEntryBytes = 8;

// The blit state: where the blitters write, where CopySpriteArea reads and which
// bank they draw from. Its resting set-up is VideoScreen, SpareBuffer, FontBank.
struct BlitState {
  platform::Segment Target = 0;
  platform::Segment Source = 0;
  platform::Segment Bank = 0;
};
extern BlitState Blit;

// Start-up state: nothing set up.
void ResetBlit();

void SetBlitBuffers(platform::Segment target, platform::Segment source, platform::Segment bank);

// Draws sprite k of BlitBank into BlitTarget with its top-left corner at (x, y);
// colour 0 is transparent.
void DrawSprite(std::uint16_t x, std::uint16_t y, std::uint16_t k);

// Copies the rectangle sprite k would cover at (x, y) from BlitSource to
// BlitTarget, colour 0 included.
void CopySpriteArea(std::uint16_t x, std::uint16_t y, std::uint16_t k);

// Loads the two banks of the graphics pack into FontBank and BigSpriteBank, each
// cut at its buffer's size. A name the pack lacks leaves that bank as it was.
void LoadSpriteBanks(std::string_view fontName, std::string_view bigName);

}  // namespace graphics
