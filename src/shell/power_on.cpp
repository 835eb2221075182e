// From the bottom up, as platform::PowerOn brings up the PC's devices; the
// platform itself knows nothing of the modules above it, so their list is
// here, in the one library that links them all.
#include "shell/power_on.h"

#include "archive/zip_walker.h"
#include "graphics/display.h"
#include "graphics/palette.h"
#include "graphics/sprites.h"
#include "input/get_input.h"
#include "input/lights.h"
#include "input/mouse.h"
#include "pack/pack.h"
#include "shell/catalogue.h"
#include "shell/layout.h"
#include "shell/menu.h"
#include "shell/reader.h"
#include "shell/scene.h"
#include "shell/work_palette.h"

namespace shell {

void ResetModules() {
  archive::ResetArchive();
  pack::ResetPack();
  graphics::ResetDisplay();
  graphics::ResetPalettes();
  graphics::ResetBlit();
  input::ResetMouse();
  input::ResetLights();
  input::ResetInput();
  ResetCatalogue();
  ResetArticle();
  ResetMenu();
  ResetReader();
  ResetScreen();
  ResetWorkPalette();
}

}  // namespace shell
