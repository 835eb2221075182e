// Writes the starting corpora of pack_fuzz and sprite_fuzz, built with the
// project's own writers: gfx_fuzz_seeds FOLDER makes FOLDER/pack and
// FOLDER/sprite.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "fuzz/gfx_fuzz_input.h"
#include "tools/gfx/file_bytes.h"
#include "tools/gfx/pack_writer.h"
#include "tools/gfx/picture_writer.h"
#include "tools/gfx/sprite_bank_writer.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

tools::IndexedImage Glyph(std::uint16_t width, std::uint16_t height, std::uint8_t seed) {
  tools::IndexedImage image{
      width, height, std::vector<std::uint8_t>(std::size_t{width} * height), {}};
  for (std::size_t i = 0; i < image.pixels.size(); ++i) {
    image.pixels[i] = static_cast<std::uint8_t>((i + seed) % 3 == 0 ? 0 : seed);
  }
  return image;
}

// A bank shaped like FONTS.SPR: 60 large glyphs, 144 small ones, the pointer.
std::vector<std::uint8_t> FontBank() {
  std::vector<tools::IndexedImage> sprites;
  for (int k = 0; k < 60; ++k) sprites.push_back(Glyph(16, 16, static_cast<std::uint8_t>(k + 1)));
  for (int k = 0; k < 144; ++k) sprites.push_back(Glyph(8, 10, static_cast<std::uint8_t>(k + 1)));
  sprites.push_back(Glyph(16, 16, 15));
  return tools::BuildSpriteBank(sprites);
}

void WritePackSeeds(const fs::path& folder) {
  tools::ColourTable palette{};
  for (std::size_t i = 0; i < palette.size(); ++i) palette[i] = static_cast<std::uint8_t>(i % 64);
  const tools::PackFiles pack = tools::BuildPack(std::vector<tools::PackResource>{
      {"MAG.PAL", tools::BuildPalette(palette)},
      {"FONTS.SPR", FontBank()},
      {"MAIN.VGA", tools::BuildPicture(std::vector<std::uint8_t>(64000, 7), palette)}});
  tools::WriteFileBytes(folder / "writer", gfx_fuzz::JoinInput(Bytes(pack.directory), pack.data));
  const std::vector<std::uint8_t> data(100, 0x5A);
  const char* directories[] = {"MAIN.VGA\r\n$FA00\r\n70000", "A\r\n0\r\n1\r\n\r\nB\r\n1\r\n1\r\n",
                               "FONTS.SPR\r\n-1\r\n65535\r\n\x1a"};
  int n = 0;
  for (const char* directory : directories) {
    tools::WriteFileBytes(folder / ("hand" + std::to_string(n++)),
                          gfx_fuzz::JoinInput(Bytes(directory), data));
  }
}

void WriteSpriteSeeds(const fs::path& folder) {
  std::vector<std::uint8_t> ops;
  gfx_fuzz::AppendOperation(ops, gfx_fuzz::kDrawSprite, 100, 50, 204, 0);
  gfx_fuzz::AppendOperation(ops, gfx_fuzz::kCopySpriteArea, 100, 50, 204, 0);
  const std::string_view more = "- MORE -";
  gfx_fuzz::AppendOperation(ops, gfx_fuzz::kDrawText, 96, 183, 2 | 16 << 8,
                            static_cast<std::uint8_t>(more.size()));
  ops.insert(ops.end(), more.begin(), more.end());
  const std::string_view line = "Any line of an article, \x01\xff bytes too";
  gfx_fuzz::AppendOperation(ops, gfx_fuzz::kDrawText, 0, 37, 1 | 8 << 8,
                            static_cast<std::uint8_t>(line.size()));
  ops.insert(ops.end(), line.begin(), line.end());
  gfx_fuzz::AppendOperation(ops, gfx_fuzz::kScrollWindowUp, 47, 37, 110, 0);
  gfx_fuzz::AppendOperation(ops, gfx_fuzz::kScrollWindowDown, 37, 47, 110, 0);
  gfx_fuzz::AppendOperation(ops, gfx_fuzz::kSetBlitBuffers, 1, 0, 0, 0);
  gfx_fuzz::AppendOperation(ops, gfx_fuzz::kCopyRows, 37, 157, 1, 0);
  gfx_fuzz::AppendOperation(ops, gfx_fuzz::kDrawVerticalLine, 5, 58, 120, 0);
  tools::WriteFileBytes(folder / "font", gfx_fuzz::JoinInput(FontBank(), ops));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: gfx_fuzz_seeds FOLDER\n");
    return 2;
  }
  const fs::path folder = argv[1];
  fs::create_directories(folder / "pack");
  fs::create_directories(folder / "sprite");
  WritePackSeeds(folder / "pack");
  WriteSpriteSeeds(folder / "sprite");
  return 0;
}
