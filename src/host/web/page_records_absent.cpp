// The reading program's stand-in for records (page_records.h): it records and
// plays back nothing, and runs every reading on real time. The page loads the
// record program instead for ?record or a record it was given; asked all the
// same, this one says where records are made and read the issue unrecorded.
#include "host/common/input_delivery.h"
#include "host/web/page_bridge.h"
#include "host/web/page_records.h"

namespace host::web {

platform::PcSettings StartRecordsOfRun(const platform::PcSettings& usual) {
  const bool replayGiven = page::TakeReplay().has_value();
  if (replayGiven || page::RecordWanted())
    page::ShowStatus(
        "Records are made and played back by quintaro-record.js, which this page did not load: "
        "this reading is neither recorded nor replayed.");
  return usual;
}

bool RunOnVirtualClock() { return false; }
void PlayDueRecordInput(std::uint64_t) {}
void NoteScreenshot(std::string_view) {}
void StopReplay() {}
void HandRecord() {}

}  // namespace host::web

namespace host {

bool ReplayHoldsInput() { return false; }
void TakeOverReplay() {}

}  // namespace host
