// The screen offered to the page as words, for screen readers: whenever the
// display is drawn and when the program settles, if its words changed since
// the page was last given them.
#pragma once

#include "host/common/screen_words.h"

namespace host::web {

void ResetPageWords(DescribeGraphics describe);
void OfferScreenWords();

}  // namespace host::web
