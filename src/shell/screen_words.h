// What the magazine shows, in words, for a host that offers the screen as text
// to a person who cannot see it (a screen reader). It is read from the
// program's own state, never from pixels: the menu page's titles, the lines in
// the reader's window, the picture article's title. The text screen (the
// greeting, a run-time error) needs no words of ours: a host reads its
// characters.
#pragma once

#include <string>

namespace shell {

// The graphics screen in lines of code page 437 text, a heading first ("Menu:
// titles 1 to 5 of 37", "Reading THE EDITO"); empty when no graphics screen
// is on show.
std::string DescribeScreen();

}  // namespace shell
