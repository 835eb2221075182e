// The video BIOS's mode set (INT 10h AH=00h) for the two modes the program uses.
//   13h  A000:0000-FFFF cleared, the 256 default colours loaded
//   03h  the text page at B800:0000 cleared to blanks in attribute 07h, cursor
//        home, the 64 text colours loaded
#include "platform/video_bios.h"

#include "platform/console.h"
#include "platform/memory.h"
#include "platform/vga_dac.h"

namespace platform {
namespace {

struct VideoBiosState {
  VideoMode mode = VideoMode::Text80x25;
};
VideoBiosState State;

}  // namespace

// INT 10h AH=00h: set video mode
void SetVideoMode(VideoMode mode) {
  State.mode = mode;
  if (mode == VideoMode::Graphics320x200) {
    for (std::uint8_t& byte : SegmentBytes(kVideoSegment, 0, kSegmentSize)) byte = 0;
    LoadDefaultGraphicsPalette();
  } else {
    ConsoleClear();
    SetConsoleCursorVisible(true);  // a mode set restores the cursor's shape
    LoadDefaultTextPalette();
  }
}

VideoMode CurrentVideoMode() { return State.mode; }

void ConsoleTextMode() { SetVideoMode(VideoMode::Text80x25); }

}  // namespace platform
