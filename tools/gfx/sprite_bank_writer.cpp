#include "tools/gfx/sprite_bank_writer.h"

#include <stdexcept>
#include <string>

namespace tools {
namespace {

constexpr std::size_t kEntryBytes = 8;
constexpr std::uint16_t kTargetWidth = 320;
constexpr std::uint16_t kTargetHeight = 200;
constexpr std::size_t kMaxBankBytes = 0xFFFF;

void CheckSprite(const IndexedImage& sprite, std::size_t number) {
  const std::string which = "sprite bank: sprite " + std::to_string(number);
  if (sprite.width == 0 || sprite.height == 0 || sprite.width > kTargetWidth ||
      sprite.height > kTargetHeight) {
    throw std::invalid_argument(which + " must be 1-320 wide and 1-200 high");
  }
  if (sprite.pixels.size() != std::size_t{sprite.width} * sprite.height) {
    throw std::invalid_argument(which + " has the wrong pixel count");
  }
}

void PutWord(std::vector<std::uint8_t>& bank, std::size_t offset, std::size_t value) {
  bank[offset] = static_cast<std::uint8_t>(value);
  bank[offset + 1] = static_cast<std::uint8_t>(value >> 8);
}

}  // namespace

std::vector<std::uint8_t> BuildSpriteBank(std::span<const IndexedImage> sprites) {
  std::vector<std::uint8_t> bank(kEntryBytes * (1 + sprites.size()), 0);
  for (std::size_t k = 0; k < sprites.size(); ++k) {
    const IndexedImage& sprite = sprites[k];
    CheckSprite(sprite, k);
    const std::size_t entry = kEntryBytes * (1 + k);
    PutWord(bank, entry, sprite.width);
    PutWord(bank, entry + 2, sprite.height);
    PutWord(bank, entry + 4, kTargetWidth - sprite.width);
    PutWord(bank, entry + 6, bank.size());
    bank.insert(bank.end(), sprite.pixels.begin(), sprite.pixels.end());
  }
  // Every data offset lies below the bank's size, so this also keeps them 16-bit.
  if (bank.size() > kMaxBankBytes) throw std::invalid_argument("sprite bank: over 65535 bytes");
  return bank;
}

std::vector<std::uint8_t> BuildSpriteBankFromPngs(std::span<const std::filesystem::path> pngs) {
  std::vector<IndexedImage> sprites;
  sprites.reserve(pngs.size());
  for (const auto& png : pngs) sprites.push_back(ReadIndexedPng(png));
  return BuildSpriteBank(sprites);
}

}  // namespace tools
