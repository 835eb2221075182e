// Records in a page: with ?record in its address every run is recorded and its
// record handed to the page when the run ends, which offers it as a download;
// a record the person gave the page plays back in the next run.
#pragma once

#include "platform/pc.h"

namespace host::web {

// Starts the playback of a record the page was given and the recording the
// page wants, and says so in the status line. The settings the PC powers on
// with: a record played back has its own.
platform::PcSettings StartRecordsOfRun(const platform::PcSettings& usual);
// Hands the run's record, when it was recorded, to the page.
void HandRecord();

}  // namespace host::web
