// The archive's fatal message, for the walker and the decoders alike.
#pragma once

#include <string_view>

namespace archive {

// Text mode, an empty line, the message, "Returning to DOS", an empty line, and
// the program ends with exit code 0. Nothing is flushed, closed or given back.
[[noreturn]] void FatalArchiveError(std::string_view message);

}  // namespace archive
