// Plays a record (recorder.h) back into the PC as it goes, for a host that shows
// the replay to a person (an attract mode). The host runs the PC on the virtual
// clock and, at each idle, gives the player the clock's new moment; the input
// due by then reaches the PC in the record's order, at the moment it was
// recorded. The person can take over at any time: the rest is dropped.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "host/common/script.h"

namespace host {

// Why a parsed script cannot be played back as it goes: only a record's lines
// can ("line N: ..."); none when it can.
std::optional<std::string> PlaybackProblem(const Script& script);
// The record in `text`, parsed and checked for playing back; its `error` says
// why it cannot be ("line N: ..."), the first bad line's or PlaybackProblem's.
Script ParsePlayback(std::string_view text);

// Keeps a copy of the record's commands.
void StartPlayback(const Script& script);
bool PlayingBack();

// At each idle, once the clock has moved to `now`: gives the PC the input due
// by then. The playback ends by itself after the last line.
void PlayDueInput(std::uint64_t now);

// The person takes over: the rest of the record is dropped, and the keys and
// buttons it holds down are let go.
void StopPlayback();

}  // namespace host
