// The screen offered to the page as words, for screen readers: whenever the
// program polls for input (the screen is then as the person sees it) and its
// words changed since the page was last given them.
#pragma once

#include "host/common/screen_words.h"

namespace host::web {

void ResetPageWords(DescribeGraphics describe);
void OfferScreenWords();

}  // namespace host::web
