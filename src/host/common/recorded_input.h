// The input commands of a record (script.h) given to the emulated PC, the same
// way in every host that replays one.
#pragma once

#include "host/common/script.h"

namespace host {

// Whether a command is input a record gives the PC at its moment: down, up,
// pointer, press, release, close.
bool IsRecordedInput(const Command& command);

// Gives the PC one such command. `buttons` is the button mask the replay holds
// down, kept up to date. `close` ends the program as Ctrl-Break does.
void ApplyRecordedInput(const Command& command, std::uint8_t& buttons);

}  // namespace host
