// A member name as it may reach a terminal: control bytes and DEL in caret
// form (ESC as ^[, CR as ^M, DEL as ^?), so that a name can neither send
// escape sequences nor start a line of its own in a report.
#pragma once

#include <string>
#include <string_view>

namespace artzip {

std::string PrintableName(std::string_view storedName);

}  // namespace artzip
