// Rule: how the program stopped on a file, in a reader's plain words for the
// page's status line: which file, and whether it is missing or damaged. The
// run-time error on the text screen says the same as DOS said it.
#pragma once

#include <string>

#include "platform/program.h"

namespace host::web {

// Empty when the report names no file (the screen says why).
std::string StopWords(const platform::StopReport& stop);

}  // namespace host::web
