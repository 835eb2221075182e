// Where the picture and the lights go in the window, and which picture pixel a
// window pixel shows. Pure arithmetic on sizes, so it is tested without a window.
//
// The emulated display is shown at 4:3, as on a monitor of the time: 320x200 (and
// the 640x400 text picture) with pixels taller than wide. Sharp scaling enlarges
// the picture with nearest neighbour to the next whole multiple on each axis and
// then linearly down to the rectangle, so edges stay crisp at any size. Integer
// scaling uses whole factors only, the pair closest to 4:3.
#pragma once

#include <array>

namespace host::sdl {

struct Rect {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
  bool operator==(const Rect&) const = default;
};

enum class Scaling { Sharp, Integer };

enum Light { kNumLight, kCapsLight, kScrollLight };

struct ViewLayout {
  Rect picture;
  // The whole-multiple size the source is first enlarged to with nearest
  // neighbour; equal to the picture's size under integer scaling.
  int upscaledWidth = 0;
  int upscaledHeight = 0;
  std::array<Rect, 3> lights;  // Num, Caps, Scroll, left to right as on a keyboard
};

ViewLayout LayOutView(int windowWidth, int windowHeight, int sourceWidth, int sourceHeight,
                      Scaling scaling);

// The window size to open with: the largest 4:3 picture (with its lights) that
// fits comfortably in the desktop's usable area.
struct Size {
  int w = 0;
  int h = 0;
  bool operator==(const Size&) const = default;
};
Size InitialWindowSize(int desktopWidth, int desktopHeight, int sourceWidth, int sourceHeight,
                       Scaling scaling);

// The picture pixel under the centre of window pixel (x, y), in a grid of
// gridWidth x gridHeight over the picture; outside the picture the nearest edge
// pixel. `inside` tells whether the window pixel is over the picture.
struct PicturePoint {
  int x = 0;
  int y = 0;
  bool inside = false;
  bool operator==(const PicturePoint&) const = default;
};
PicturePoint PicturePixelAt(const Rect& picture, int gridWidth, int gridHeight, int x, int y);

// The middle one of the window pixels that show picture pixel (px, py): where a
// person's pointer must be for the program's pointer to sit on that pixel.
struct Point {
  int x = 0;
  int y = 0;
  bool operator==(const Point&) const = default;
};
Point WindowPixelFor(const Rect& picture, int gridWidth, int gridHeight, int px, int py);

}  // namespace host::sdl
