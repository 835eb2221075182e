// A record of a person's reading: every input the emulated PC received, at the
// moment of the virtual clock (virtual_clock.h) it received it, written as a
// script (script.h) that replays it exactly: `quintaro-headless --script` gives
// the same frames, printer bytes and exit code, and a window or a page can play
// it back as it goes (record_player.h).
//
// Any host can record: it runs the PC on the virtual clock while it records,
// starts the record before the PC powers on and stops it after the program has
// ended. The input is taken where it enters the PC (platform/input_tap.h), so
// how a host gets it does not matter. Each line is written out as it comes:
// the record keeps everything up to a crash or a killed process.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/pc.h"

namespace host {

// Creates FILE and writes how the PC starts (its lock states, whether it has a
// mouse driver). A sentence saying why not when it cannot be written.
std::optional<std::string> StartRecording(const std::filesystem::path& file,
                                          const platform::PcSettings& pc);
bool Recording();

// What happened at this moment besides input: a screenshot the person took,
// saved as NAME.png (a `shot` line), and a close that ends a busy program at
// once (a `close` line; a close at a wait for input reaches the PC as
// Ctrl-Break and is recorded as its keys).
void RecordShotTaken(std::string_view name);
void RecordClose();

// Ends the record. A sentence saying why when a line could not be written.
std::optional<std::string> StopRecording();

}  // namespace host
