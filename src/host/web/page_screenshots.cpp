#include "host/web/page_screenshots.h"

#include <string>
#include <vector>

#include "host/common/frame_hash.h"
#include "host/common/input_delivery.h"
#include "host/common/screen_image.h"
#include "host/web/page_bridge.h"
#include "host/web/page_display.h"
#include "host/web/page_records.h"

namespace host::web {
namespace {

int Shots = 0;

}  // namespace

void ResetScreenshots() { Shots = 0; }

void TakeScreenshot() {
  const std::string name = "screenshot-" + std::to_string(++Shots);
  NoteScreenshot(name);
  std::vector<std::uint8_t> rgba;
  const RgbImage image = RenderScreen();
  ToRgba(image, rgba);
  page::HandScreenshot(rgba, image.width, image.height, name, HashText(CurrentFrameHash()));
}

}  // namespace host::web

namespace host {

void TakeAskedScreenshot() { web::TakeScreenshot(); }

}  // namespace host
