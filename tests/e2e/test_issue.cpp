#include "tests/e2e/test_issue.h"

#include <array>
#include <string>
#include <vector>

#include "tools/gfx/file_bytes.h"
#include "tools/gfx/pack_writer.h"
#include "tools/gfx/picture_writer.h"
#include "tools/gfx/sprite_bank_writer.h"
#include "tools/zip/zip_writer.h"

namespace e2e {

namespace {

using tools::IndexedImage;

// A sprite of one colour with a transparent border of one pixel, so glyphs and
// frame parts show both drawing and transparency.
IndexedImage Block(std::uint16_t width, std::uint16_t height, std::uint8_t colour) {
  IndexedImage image{width, height, std::vector<std::uint8_t>(width * height, 0), {}};
  for (int y = 1; y + 1 < height; ++y) {
    for (int x = 1; x + 1 < width; ++x) image.pixels[y * width + x] = colour;
  }
  return image;
}

// Each glyph a block in its own colour; the space is blank.
IndexedImage Glyph(std::uint16_t size, int code) {
  if (code == ' ') return IndexedImage{size, size, std::vector<std::uint8_t>(size * size, 0), {}};
  return Block(size, size, static_cast<std::uint8_t>(16 + code % 200));
}

std::vector<std::uint8_t> FontBank() {
  std::vector<IndexedImage> sprites;
  for (int code = 32; code <= 91; ++code) sprites.push_back(Glyph(16, code));
  for (int code = 32; code <= 175; ++code) sprites.push_back(Glyph(8, code));
  IndexedImage pointer{16, 16, std::vector<std::uint8_t>(256, 0), {}};
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x <= y / 2; ++x) pointer.pixels[y * 16 + x] = 255;
  }
  sprites.push_back(pointer);
  return tools::BuildSpriteBank(sprites);
}

std::vector<std::uint8_t> BigSpriteBank() {
  const std::vector<IndexedImage> sprites = {
      Block(160, 37, 2), Block(160, 37, 3),  // top quarters, above the text window
      Block(160, 42, 4), Block(160, 42, 5),  // bottom quarters with the buttons
      Block(1, 1, 6),                        // present, never drawn
      Block(198, 34, 7),                     // the menu heading at (61, 0)
  };
  return tools::BuildSpriteBank(sprites);
}

tools::ColourTable Ramp(int red, int green, int blue) {
  tools::ColourTable palette{};
  for (int i = 0; i < 256; ++i) {
    palette[i * 3] = static_cast<std::uint8_t>((i * red / 255) & 63);
    palette[i * 3 + 1] = static_cast<std::uint8_t>((i * green / 255) & 63);
    palette[i * 3 + 2] = static_cast<std::uint8_t>((i * blue / 255) & 63);
  }
  return palette;
}

std::vector<std::uint8_t> Picture(int seed, const tools::ColourTable& palette) {
  return tools::BuildPicture(Pixels(seed), palette);
}

constexpr std::uint16_t kMethodImploded = 6;

const tools::ColourTable kTitlePalette = Ramp(63, 63, 63);
const tools::ColourTable kSitesPalette = Ramp(20, 63, 30);

// "stem 1" to "stem N", the end mark right behind the last line.
std::string Lines(const std::string& stem, int count) {
  std::string text;
  for (int i = 1; i <= count; ++i) text += (i > 1 ? "\n" : "") + stem + " " + std::to_string(i);
  return text + "|";
}

std::vector<std::uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

}  // namespace

std::vector<std::uint8_t> Pixels(int seed) {
  std::vector<std::uint8_t> pixels(64000);
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x)
      pixels[y * 320 + x] = static_cast<std::uint8_t>((x * seed + y) & 255);
  }
  return pixels;
}

platform::Palette TestMenuPalette() { return Ramp(63, 50, 40); }

// The title is a .VGA with its own palette; the closing picture's pixels come
// with a black palette that the program never shows, and SITES.PAL colours them.
std::vector<std::uint8_t> TitleFrame() { return Picture(1, kTitlePalette); }
std::vector<std::uint8_t> ClosingFrame() { return tools::BuildPicture(Pixels(2), kSitesPalette); }

void BuildTestIssue(const std::filesystem::path& folder, bool withNfo) {
  std::filesystem::create_directories(folder);
  const std::vector<tools::PackResource> resources = {
      {"MAIN.VGA", Picture(1, kTitlePalette)},
      {"MAG.PAL", tools::BuildPalette(TestMenuPalette())},
      {"SITES.VGA", Picture(2, Ramp(0, 0, 0))},
      {"SITES.PAL", tools::BuildPalette(kSitesPalette)},
      {"FONTS.SPR", FontBank()},
      {"BIGSPR.SPR", BigSpriteBank()},
      {"FRACTAL.VGA", Picture(3, Ramp(63, 20, 10))},
      {"3D.VGA", Picture(5, Ramp(10, 40, 63))},
  };
  tools::WritePack(folder, "GFX", resources);

  const std::vector<tools::ZipEntry> members = {
      {"LISTE.BBS", Bytes(Lines("board", 30)), 5},
      {"CREDITS.TXT", Bytes(Lines("line", 50)), 0},
      {"EDITO.TXT", Bytes(Lines("edito", 12)), 1},
      {"FRONT.TXT", Bytes(Lines("news", 5)), 3},
      // Imploded: a method the reader cannot unpack.
      {"FESTIVAL.TXT", Bytes(Lines("concert", 8)), kMethodImploded, {}, Bytes("imploded data")},
  };
  tools::WriteFileBytes(folder / "ART.ZIP", tools::WriteZip(members));
  if (withNfo) tools::WriteFileBytes(folder / "NFO.COM", std::vector<std::uint8_t>{0xCD, 0x20});
}

}  // namespace e2e
