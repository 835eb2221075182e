// The reader's icon, drawn by the program itself: a lit "Q" over a dark screen
// with the three keyboard lights beneath. Used for the window and, written as a
// PNG at build time, for the desktop entry.
#pragma once

#include "host/common/screen_image.h"

namespace quintaro {

host::RgbImage DrawIcon(int size);

}  // namespace quintaro
