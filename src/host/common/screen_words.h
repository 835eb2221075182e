// What the screen shows, as words, for a host that offers it as text (to a
// screen reader, or beside a headless shot): in text mode the text screen's
// characters; in graphics mode the program's own description, which only the
// program can give (a host does not know the magazine): the app hands the host
// a function for it. Damage the program went on past (a picture its pack
// lacked, an article it could not unpack) is named in the heading, as the
// screen may then be blank.
#pragma once

#include <string>

namespace host {

// The graphics screen in lines of code page 437, a heading first; empty when
// the program has no words for it.
using DescribeGraphics = std::string (*)();

struct ScreenWords {
  std::string heading;  // UTF-8; empty on the text screen
  std::string body;     // UTF-8 lines, each ended by LF

  friend bool operator==(const ScreenWords&, const ScreenWords&) = default;
};

ScreenWords CurrentScreenWords(DescribeGraphics describe);

}  // namespace host
