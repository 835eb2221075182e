// Records in a page: with ?record in its address every run is recorded and its
// record handed to the page when the run ends, which offers it as a download;
// a record the person gave the page plays back in the next run.
//
// This header is the whole of what the rest of the host knows of records. The
// parser, the player and the recorder are a large part of the WebAssembly and
// a reading without ?record uses none of them, so the page has two programs:
// the record program links page_records.cpp, the reading program the small
// stand-in page_records_absent.cpp, which records and replays nothing. The
// page loads the record program only for ?record or a record given to it.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/pc.h"

namespace host::web {

// Starts the playback of a record the page was given and the recording the
// page wants, and says so in the status line. The settings the PC powers on
// with: a record played back has its own.
platform::PcSettings StartRecordsOfRun(const platform::PcSettings& usual);
// Whether the run is recorded or plays a record back: it then goes by the
// virtual clock, so that the record replays exactly in any host.
bool RunOnVirtualClock();

// While a record plays back the input is the record's, and the person's keys
// and buttons only take the reader over: this file defines the input
// delivery's ReplayHoldsInput and TakeOverReplay (host/common/input_delivery.h).
// At each idle, once the clock has moved to `nowMicros`: the record's input
// due by then. Says so in the status line when the playback has just ended.
void PlayDueRecordInput(std::uint64_t nowMicros);

// A screenshot the person took, named NAME, noted in the record.
void NoteScreenshot(std::string_view name);

// At the run's end: the playback stops first (its held keys let go), the
// record, when the run was recorded, is handed to the page last.
void StopReplay();
void HandRecord();

}  // namespace host::web
