#include "graphics/sprites.h"

#include "graphics/display.h"
#include "graphics/segment_copy.h"
#include "pack/pack.h"

namespace graphics {

BlitState Blit;

namespace {

// Copies entry k into the bank's EntrySlot and reads the sprite from there. The
// entry's offset is 16-bit: a wild sprite number wraps inside the bank's segment.
SpriteEntry SelectEntry(std::uint16_t k) {
  const auto entryOffset = static_cast<std::uint16_t>(kSpriteEntryBytes + k * kSpriteEntryBytes);
  CopySegmentBytes(Blit.Bank, entryOffset, Blit.Bank, kEntrySlotOffset, kSpriteEntryBytes);
  return SpriteEntry{
      .Width = platform::Word(Blit.Bank, kEntrySlotOffset),
      .Height = platform::Word(Blit.Bank, kEntrySlotOffset + 2),
      .RowSkip = platform::Word(Blit.Bank, kEntrySlotOffset + 4),
      .DataOffset = platform::Word(Blit.Bank, kEntrySlotOffset + 6),
  };
}

// The bytes of the bank a handle names: a bank's directory and pixels must lie
// inside its buffer. Any other buffer is taken as its whole segment.
std::uint32_t BankBytes(platform::Segment bank) {
  if (bank == Buffers.FontBank) return kFontBankBytes;
  if (bank == Buffers.BigSpriteBank) return kBigSpriteBankBytes;
  return platform::kSegmentSize;
}

// A sprite is drawn only when its entry and its pixels lie inside the bank. A
// damaged entry could otherwise ask for 65535 x 65535 pixels: memory would stay
// safe, every offset wrapping inside its segment, but the program would stall
// for minutes over one blit.
bool InsideBank(std::uint16_t k, const SpriteEntry& entry) {
  const std::uint64_t bank = BankBytes(Blit.Bank);
  const std::uint64_t entryEnd = kSpriteEntryBytes + (std::uint64_t{k} + 1) * kSpriteEntryBytes;
  const std::uint64_t pixelsEnd =
      entry.DataOffset + std::uint64_t{entry.Width} * std::uint64_t{entry.Height};
  return entryEnd <= bank && pixelsEnd <= bank;
}

std::uint16_t ScreenOffset(std::uint16_t x, std::uint16_t y) {
  return static_cast<std::uint16_t>(y * kScreenWidth + x);
}

}  // namespace

void ResetBlit() { Blit = BlitState{}; }

void SetBlitBuffers(platform::Segment target, platform::Segment source, platform::Segment bank) {
  Blit = BlitState{target, source, bank};
}

// The PC masked interrupts around each blit so that no handler could see the
// EntrySlot half written; the emulated PC runs nothing between two instructions
// of the program, so there is nothing to mask here.
//
// A Width or Height of 0 draws nothing: a bank whose resource was missing holds
// only zeros, and drawing from it leaves the target as it was.
void DrawSprite(std::uint16_t x, std::uint16_t y, std::uint16_t k) {
  const SpriteEntry entry = SelectEntry(k);
  if (!InsideBank(k, entry)) return;
  std::uint16_t target = ScreenOffset(x, y);
  std::uint16_t source = entry.DataOffset;
  for (std::uint16_t row = 0; row < entry.Height; ++row) {
    for (std::uint16_t column = 0; column < entry.Width; ++column) {
      const std::uint8_t pixel = platform::Byte(Blit.Bank, source++);
      if (pixel != 0) platform::Byte(Blit.Target, target) = pixel;
      ++target;
    }
    target = static_cast<std::uint16_t>(target + entry.RowSkip);
  }
}

void CopySpriteArea(std::uint16_t x, std::uint16_t y, std::uint16_t k) {
  const SpriteEntry entry = SelectEntry(k);
  if (!InsideBank(k, entry)) return;
  const auto rowStep = static_cast<std::uint16_t>(entry.Width + entry.RowSkip);
  std::uint16_t offset = ScreenOffset(x, y);
  for (std::uint16_t row = 0; row < entry.Height; ++row) {
    CopySegmentBytes(Blit.Source, offset, Blit.Target, offset, entry.Width);
    offset = static_cast<std::uint16_t>(offset + rowStep);
  }
}

void LoadSpriteBanks(std::string_view fontName, std::string_view bigName) {
  pack::LoadResource(kGraphicsPack, fontName,
                     platform::SegmentBytes(Buffers.FontBank, 0, kFontBankBytes));
  pack::LoadResource(kGraphicsPack, bigName,
                     platform::SegmentBytes(Buffers.BigSpriteBank, 0, kBigSpriteBankBytes));
}

}  // namespace graphics
