// The program's main sequence: greeting, title picture, menu, closing picture,
// text mode, the keyboard left with Num Lock on, and the hand-over to NFO.COM.
// Nothing here tests for failure: whatever fails ends the program where it
// happens, and then none of the shutdown runs.
#include "shell/magazine.h"

#include "graphics/display.h"
#include "graphics/palette.h"
#include "graphics/sprites.h"
#include "input/lights.h"
#include "pack/pack.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/memory.h"
#include "platform/memory_pool.h"
#include "platform/printer.h"
#include "platform/program.h"
#include "platform/video_bios.h"
#include "shell/greeting.h"
#include "shell/menu.h"
#include "shell/power_on.h"
#include "shell/scene.h"
#include "shell/work_palette.h"

namespace shell {

namespace {

void StartUp() {
  platform::OpenPrinter();

  platform::ConsoleTextMode();
  platform::ConsoleWriteLine(FreeMemoryLine(platform::MaxAvail()));
  platform::ConsoleWriteLine();
  WriteGreetingBody();

  graphics::LoadSpriteBanks("FONTS.SPR", "BIGSPR.SPR");
  graphics::SetBlitBuffers(graphics::VideoScreen, graphics::Buffers.SpareBuffer,
                           graphics::Buffers.FontBank);
  WriteLoadingLines();

  graphics::LoadScreenPicture("MAIN.VGA");
  Screen.Shown = Scene::Title;
  FillWorkPalette(kWhite);
  graphics::FadePalette(Work.Palette, graphics::Palettes.TargetPalette);
  platform::Delay(1000);
  FillWorkPalette(kNearBlack);
  graphics::FadePalette(graphics::Palettes.TargetPalette, Work.Palette);
  graphics::LoadPalette("MAG.PAL");
}

void ShutDown() {
  graphics::LoadPalette("SITES.PAL");
  // Straight into display memory: the mode is not set again and the colours are
  // still black, so the picture is placed unseen; what follows its pixels lands
  // in the palette slot and is not used.
  pack::LoadResource("GFX", "SITES.VGA",
                     platform::SegmentBytes(graphics::VideoScreen, 0, platform::kSegmentSize));
  Screen.Shown = Scene::Closing;
  FillWorkPalette(kBlack);
  graphics::FadePalette(Work.Palette, graphics::Palettes.TargetPalette);
  platform::Delay(1000);
  FillWorkPalette(kNearBlack);
  graphics::FadePalette(graphics::Palettes.TargetPalette, Work.Palette);

  graphics::SetTextMode();
  Screen.Shown = Scene::None;
  platform::ConsoleTextMode();
  graphics::FreeBuffers();

  input::LightOff(input::kScrollLock);
  input::LightOff(input::kCapsLock);
  input::LightOff(input::kNumLock);
  input::LightOn(input::kNumLock);

  platform::RunProgram("NFO.COM", "");
}

}  // namespace

void RunMagazine() {
  ResetModules();
  StartUp();
  RunMenu();
  ShutDown();
  platform::EndProgram(0);
}

}  // namespace shell
