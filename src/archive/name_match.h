// Whether an archive member's stored name answers to a pattern. Both are made
// into full DOS paths against the emulated current directory and split into
// directory, 8-character name and 3-character extension; the directories must
// be equal, and names and extensions are compared with wildcards ("*" and "?"
// on either side) without regard to case.
#pragma once

#include <string_view>

namespace archive {

bool MatchName(std::string_view pattern, std::string_view name);

// "?" matches one character, "*" zero or more (the fewest first), in either
// text. "?" is tested first, so a "*" facing a "?" counts as one character.
bool MatchWild(std::string_view a, std::string_view b);

}  // namespace archive
