// The program's main sequence: greeting, title picture, menu, closing picture,
// text mode, the keyboard left with Num Lock on, and the hand-over to NFO.COM.
// Nothing here tests for failure: whatever fails ends the program where it
// happens, and then none of the shutdown runs.
#include "shell/magazine.h"

#include "graphics/display.h"
#include "graphics/palette.h"
#include "graphics/sprites.h"
#include "input/get_input.h"
#include "input/lights.h"
#include "pack/pack.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/memory.h"
#include "platform/memory_pool.h"
#include "platform/printer.h"
#include "platform/program.h"
#include "shell/greeting.h"
#include "shell/menu.h"
#include "shell/screen_words.h"
#include "shell/work_palette.h"

namespace shell {

namespace {

void StartUp() {
  platform::OpenPrinter();
  input::PrintRequested = false;
  input::LightStep = -1;

  platform::ConsoleTextMode();
  platform::ConsoleWriteLine(FreeMemoryLine(platform::MaxAvail()));
  platform::ConsoleWriteLine();
  WriteGreetingBody();

  graphics::LoadSpriteBanks("FONTS.SPR", "BIGSPR.SPR");
  graphics::SetBlitBuffers(graphics::VideoScreen, graphics::SpareBuffer, graphics::FontBank);
  WriteLoadingLines();

  graphics::LoadScreenPicture("MAIN.VGA");
  ShownScene = Scene::Title;
  FillWorkPalette(kWhite);
  graphics::FadePalette(WorkPalette, graphics::TargetPalette);
  platform::Delay(1000);
  FillWorkPalette(kNearBlack);
  graphics::FadePalette(graphics::TargetPalette, WorkPalette);
  graphics::LoadPalette("MAG.PAL");
}

void ShutDown() {
  graphics::LoadPalette("SITES.PAL");
  // Straight into display memory: the mode is not set again and the colours are
  // still black, so the picture is placed unseen; what follows its pixels lands
  // in the palette slot and is not used.
  pack::LoadResource("GFX", "SITES.VGA",
                     platform::SegmentBytes(graphics::VideoScreen, 0, platform::kSegmentSize));
  ShownScene = Scene::Closing;
  FillWorkPalette(kBlack);
  graphics::FadePalette(WorkPalette, graphics::TargetPalette);
  platform::Delay(1000);
  FillWorkPalette(kNearBlack);
  graphics::FadePalette(graphics::TargetPalette, WorkPalette);

  graphics::SetTextMode();
  ShownScene = Scene::None;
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
  StartUp();
  RunMenu();
  ShutDown();
  platform::EndProgram(0);
}

}  // namespace shell
