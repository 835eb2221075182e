// The writers that build the resources the loaders read.
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/pack/pack_folder.h"
#include "tools/gfx/file_bytes.h"
#include "tools/gfx/pack_writer.h"
#include "tools/gfx/picture_writer.h"
#include "tools/gfx/png_io.h"
#include "tools/gfx/sprite_bank_writer.h"

namespace pack_test {
namespace {

std::uint16_t WordAt(const std::vector<std::uint8_t>& bytes, std::size_t offset) {
  return static_cast<std::uint16_t>(bytes[offset] | bytes[offset + 1] << 8);
}

TEST(PackWriterTest, ListsEachResourceInThreeCrLfLines) {
  const std::vector<tools::PackResource> resources = {{"MAIN.VGA", {1, 2, 3}}, {"MAG.PAL", {4, 5}}};
  const tools::PackFiles files = tools::BuildPack(resources);
  EXPECT_EQ(files.directory, "MAIN.VGA\r\n0\r\n3\r\nMAG.PAL\r\n3\r\n2\r\n");
  EXPECT_EQ(files.data, (std::vector<std::uint8_t>{1, 2, 3, 4, 5}));
}

TEST(PackWriterTest, RefusesResourcesTheLoaderCouldNeverRead) {
  const std::vector<tools::PackResource> bad = {{"", {}},
                                                {"main.vga", {}},
                                                {"A\rB", {}},
                                                {"A\x1a", {}},
                                                {std::string(256, 'A'), {}},
                                                {"HUGE", std::vector<std::uint8_t>(65536)}};
  for (const auto& resource : bad) {
    EXPECT_THROW(tools::BuildPack(std::span(&resource, 1)), std::invalid_argument) << resource.name;
  }
}

TEST(SpriteBankWriterTest, WritesTheSlotTheDirectoryAndThePixels) {
  const std::vector<tools::IndexedImage> sprites = {
      {2, 3, {1, 2, 3, 4, 5, 6}, {}}, {320, 1, std::vector<std::uint8_t>(320, 9), {}}};
  const std::vector<std::uint8_t> bank = tools::BuildSpriteBank(sprites);
  ASSERT_EQ(bank.size(), 8u + 16u + 6u + 320u);
  EXPECT_EQ(std::vector<std::uint8_t>(bank.begin(), bank.begin() + 8),
            std::vector<std::uint8_t>(8, 0));
  const std::uint16_t firstData = 24;
  const std::vector<std::uint16_t> entries = {2, 3, 318, firstData, 320, 1, 0, firstData + 6};
  for (std::size_t i = 0; i < entries.size(); ++i)
    EXPECT_EQ(WordAt(bank, 8 + 2 * i), entries[i]) << i;
  EXPECT_EQ(std::vector<std::uint8_t>(bank.begin() + firstData, bank.begin() + firstData + 6),
            sprites[0].pixels);
}

TEST(SpriteBankWriterTest, RefusesSpritesNoFrameBufferHolds) {
  const std::vector<tools::IndexedImage> bad = {{0, 1, {}, {}},
                                                {1, 0, {}, {}},
                                                {321, 1, std::vector<std::uint8_t>(321), {}},
                                                {1, 201, std::vector<std::uint8_t>(201), {}},
                                                {2, 2, {1, 2, 3}, {}}};
  for (const auto& sprite : bad) {
    EXPECT_THROW(tools::BuildSpriteBank(std::span(&sprite, 1)), std::invalid_argument)
        << sprite.width << "x" << sprite.height;
  }
  const std::vector<tools::IndexedImage> tooMany(2,
                                                 {320, 200, std::vector<std::uint8_t>(64000), {}});
  EXPECT_THROW(tools::BuildSpriteBank(tooMany), std::invalid_argument);
}

TEST(PictureWriterTest, PutsThePaletteBehindThePixels) {
  std::vector<std::uint8_t> pixels(64000);
  for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<std::uint8_t>(i);
  tools::ColourTable palette{};
  for (std::size_t i = 0; i < palette.size(); ++i) palette[i] = static_cast<std::uint8_t>(i % 64);

  const std::vector<std::uint8_t> picture = tools::BuildPicture(pixels, palette);
  ASSERT_EQ(picture.size(), 64768u);
  EXPECT_EQ(std::vector<std::uint8_t>(picture.begin(), picture.begin() + 64000), pixels);
  EXPECT_EQ(std::vector<std::uint8_t>(picture.begin() + 64000, picture.end()),
            std::vector<std::uint8_t>(palette.begin(), palette.end()));

  palette[767] = 64;
  EXPECT_THROW(tools::BuildPicture(pixels, palette), std::invalid_argument);
  EXPECT_THROW(tools::BuildPalette(palette), std::invalid_argument);
  palette[767] = 63;
  EXPECT_THROW(tools::BuildPicture(std::span(pixels).first(63999), palette), std::invalid_argument);
}

using PngTest = PackFolderTest;

TEST_F(PngTest, PictureFromAPngEqualsThePictureFromItsPixelsAndColours) {
  tools::ColourTable palette{};
  for (std::size_t i = 0; i < palette.size(); ++i)
    palette[i] = static_cast<std::uint8_t>((i * 7) % 64);
  tools::IndexedImage image{320, 200, std::vector<std::uint8_t>(64000),
                            tools::EightBitPalette(palette)};
  for (std::size_t i = 0; i < image.pixels.size(); ++i)
    image.pixels[i] = static_cast<std::uint8_t>(i * 3 + i / 320);
  tools::WriteIndexedPng(folder_ / "pic.png", image);

  const tools::IndexedImage read = tools::ReadIndexedPng(folder_ / "pic.png");
  EXPECT_EQ(read.pixels, image.pixels);
  EXPECT_EQ(read.palette, image.palette);
  EXPECT_EQ(tools::BuildPictureFromPng(folder_ / "pic.png"),
            tools::BuildPicture(image.pixels, palette));
  EXPECT_EQ(tools::BuildPaletteFromPng(folder_ / "pic.png"), tools::BuildPalette(palette));
}

TEST_F(PngTest, SpriteBankFromPngsKeepsTheirIndices) {
  const std::vector<tools::IndexedImage> sprites = {
      {3, 2, {0, 1, 2, 3, 4, 5}, std::vector<std::uint8_t>(18, 7)},
      {1, 1, {200}, std::vector<std::uint8_t>(768, 1)}};
  const std::vector<std::filesystem::path> files = {folder_ / "a.png", folder_ / "b.png"};
  for (std::size_t i = 0; i < files.size(); ++i) tools::WriteIndexedPng(files[i], sprites[i]);
  EXPECT_EQ(tools::BuildSpriteBankFromPngs(files), tools::BuildSpriteBank(sprites));
}

TEST_F(PngTest, RefusesWhatIsNotAPalettePng) {
  tools::WriteFileText(folder_ / "text.png", "not a picture");
  EXPECT_THROW(tools::ReadIndexedPng(folder_ / "text.png"), std::runtime_error);
  EXPECT_THROW(tools::ReadIndexedPng(folder_ / "missing.png"), std::runtime_error);
  // A PNG cut short after its header.
  tools::WriteIndexedPng(folder_ / "whole.png", {2, 2, {0, 1, 1, 0}, {0, 0, 0, 9, 9, 9}});
  auto bytes = tools::ReadFileBytes(folder_ / "whole.png");
  bytes.resize(bytes.size() / 2);
  tools::WriteFileBytes(folder_ / "cut.png", bytes);
  EXPECT_THROW(tools::ReadIndexedPng(folder_ / "cut.png"), std::runtime_error);
  // An index past the palette is not written.
  EXPECT_THROW(tools::WriteIndexedPng(folder_ / "bad.png", {2, 1, {0, 5}, {0, 0, 0}}),
               std::runtime_error);
}

}  // namespace
}  // namespace pack_test
