#include "shell/picture_article.h"

#include <algorithm>

#include "graphics/display.h"
#include "graphics/palette.h"
#include "input/mouse.h"
#include "pack/pack.h"
#include "platform/bios_keyboard.h"
#include "platform/memory.h"
#include "shell/scene.h"
#include "shell/work_palette.h"

namespace shell {

namespace {

// Bytes 64000-64767 of the display window, not shown: the picture's palette
// arrives there, and the menu's palette is parked there while the picture is on.
std::span<std::uint8_t> PaletteSlot() {
  return platform::SegmentBytes(graphics::VideoScreen, graphics::kPaletteSlotOffset,
                                platform::kPaletteBytes);
}

void CopyPalette(std::span<const std::uint8_t> from, std::span<std::uint8_t> to) {
  std::copy(from.begin(), from.end(), to.begin());
}

}  // namespace

void ShowPictureArticle(std::string_view name) {
  FillWorkPalette(kWhite);
  graphics::FadePalette(graphics::Palettes.TargetPalette, Work.Palette);
  graphics::ClearScreen();
  pack::LoadResource("GFX", name,
                     platform::SegmentBytes(graphics::VideoScreen, 0, platform::kSegmentSize));
  Screen.Shown = Scene::Picture;

  CopyPalette(graphics::Palettes.TargetPalette, Work.Palette);
  CopyPalette(PaletteSlot(), graphics::Palettes.TargetPalette);
  CopyPalette(Work.Palette, PaletteSlot());

  FillWorkPalette(kWhite);
  graphics::FadePalette(Work.Palette, graphics::Palettes.TargetPalette);

  // The key is left waiting; the menu's next FlushKeys drops it.
  do {
    input::PollMouse();
  } while (!platform::KeyPressed() && !input::Mouse.Clicked);

  FillWorkPalette(kNearBlack);
  graphics::FadePalette(graphics::Palettes.TargetPalette, Work.Palette);
  CopyPalette(PaletteSlot(), graphics::Palettes.TargetPalette);
  graphics::LoadPalette("MAG.PAL");
}

}  // namespace shell
