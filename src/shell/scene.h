// Which graphics screen the magazine has on show. The screens set it as they
// come into view; the words for a screen reader (screen_words.h) read it.
#pragma once

#include <cstdint>

namespace shell {

enum class Scene : std::uint8_t { None, Title, Menu, Article, Picture, Closing };

struct ScreenState {
  Scene Shown = Scene::None;
};
extern ScreenState Screen;

// Start-up state: no graphics screen.
void ResetScreen();

}  // namespace shell
