#include "graphics/text.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "graphics/sprites.h"
#include "tests/graphics/graphics_fixture.h"
#include "tools/gfx/sprite_bank_writer.h"

namespace graphics_test {
namespace {

constexpr std::uint16_t kSprites = 205;

// Sprite k is one pixel of colour k + 1, so the screen shows which sprite went where.
std::vector<std::uint8_t> NumberedBank() {
  std::vector<tools::IndexedImage> sprites;
  for (std::uint16_t k = 0; k < kSprites; ++k) {
    sprites.push_back({1, 1, {static_cast<std::uint8_t>(k + 1)}, {}});
  }
  return tools::BuildSpriteBank(sprites);
}

struct TextCase {
  const char* what;
  std::uint16_t x, y;
  std::string text;
  std::uint8_t font, advance;
  std::vector<std::optional<std::uint16_t>> sprites;  // per character; nullopt: blank cell
  friend void PrintTo(const TextCase& c, std::ostream* out) { *out << c.what; }
};

class DrawTextTest : public GraphicsTest, public ::testing::WithParamInterface<TextCase> {};

TEST_P(DrawTextTest, DrawsOneSpritePerCharacterAtTheAdvance) {
  const TextCase& c = GetParam();
  const auto bank = NumberedBank();
  std::ranges::copy(bank,
                    platform::SegmentBytes(graphics::Buffers.FontBank, 0, bank.size()).begin());
  graphics::SetBlitBuffers(graphics::VideoScreen, graphics::Buffers.SpareBuffer,
                           graphics::Buffers.FontBank);
  std::vector<std::uint8_t> expected = SegmentCopy(graphics::VideoScreen);
  for (std::size_t i = 0; i < c.sprites.size(); ++i) {
    if (c.sprites[i])
      expected[c.y * 320 + c.x + i * c.advance] = static_cast<std::uint8_t>(*c.sprites[i] + 1);
  }

  graphics::DrawText(c.x, c.y, c.text, c.font, c.advance);

  EXPECT_EQ(SegmentCopy(graphics::VideoScreen), expected);
}

std::vector<std::optional<std::uint16_t>> SmallFontSprites(std::string_view text) {
  std::vector<std::optional<std::uint16_t>> sprites;
  for (unsigned char c : text) sprites.emplace_back(static_cast<std::uint16_t>(c - 32 + 60));
  return sprites;
}

// A full line of the reader, forty different glyphs: the last goes to x = 312.
std::string FortyCharacters() {
  std::string text;
  for (char c = '0'; text.size() < 40; ++c) text += c;
  return text;
}

INSTANTIATE_TEST_SUITE_P(
    Texts, DrawTextTest,
    ::testing::Values(
        TextCase{"more", 96, 183, "- MORE -", 2, 16, {13, 0, 45, 47, 50, 37, 0, 13}},
        TextCase{"small", 0, 37, "A z~", 1, 8, {93, 60, 150, 154}},
        TextCase{"small_ends", 8, 47, "\xaf\x20", 1, 8, {203, 60}},
        TextCase{"forty", 0, 37, FortyCharacters(), 1, 8, SmallFontSprites(FortyCharacters())},
        TextCase{"outside_small",
                 0,
                 57,
                 "\x1f"
                 "A\xb0\xff"
                 "B",
                 1,
                 8,
                 {std::nullopt, 93, std::nullopt, std::nullopt, 94}},
        TextCase{"outside_large", 16, 8, "[\\a ", 2, 16, {59, std::nullopt, std::nullopt, 0}},
        TextCase{"no_font_0", 0, 8, "ABC", 0, 16, {}},
        TextCase{"no_font_3", 0, 8, "ABC", 3, 16, {}}, TextCase{"empty", 0, 8, "", 2, 16, {}}),
    [](const auto& test) { return std::string(test.param.what); });

}  // namespace
}  // namespace graphics_test
