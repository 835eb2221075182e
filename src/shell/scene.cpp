#include "shell/scene.h"

namespace shell {

ScreenState Screen;

void ResetScreen() { Screen = ScreenState{}; }

}  // namespace shell
