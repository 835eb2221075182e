// A picture article: a ".VGA" picture of the pack shown full screen with its own
// palette until a key or a mouse button is pressed.
#pragma once

#include <string_view>

namespace shell {

void ShowPictureArticle(std::string_view name);

}  // namespace shell
