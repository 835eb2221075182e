#include "host/web/page_records.h"

#include <array>
#include <cstdio>
#include <optional>
#include <string>

#include "host/common/input_delivery.h"
#include "host/common/record_player.h"
#include "host/common/recorder.h"
#include "host/web/page_bridge.h"

namespace host::web {
namespace {

// The record of a run, in the page's in-memory file system until it is handed
// to the page.
constexpr const char* kRecordFile = "/quintaro.record";

// The record the person gave, started: the settings the PC powers on with.
platform::PcSettings StartReplay(const platform::PcSettings& usual, const Script& record) {
  StartPlayback(record);
  return {.mousePresent = usual.mousePresent && !record.noMouse,
          .lockStates = record.lockStates.value_or(usual.lockStates),
          .heldButtons = HeldButtonsOf(record)};
}

// What the status line says of the run that starts: why a record it was given
// does not play, or what it plays and records.
void ShowHowTheRunGoes(const std::string& notReplayed,
                       const std::optional<std::string>& notRecorded) {
  std::string status;
  if (!notReplayed.empty()) status = "The record cannot be replayed: " + notReplayed + ". ";
  if (PlayingBack()) status += "Replaying a record: a key or a click takes over. ";
  if (Recording()) status += "Recording this reading: the record is offered when the reader ends.";
  if (notRecorded) status += "This reading is not recorded: " + *notRecorded;
  if (!status.empty()) page::ShowStatus(status);
}

void ShowReplayOver() { page::ShowStatus("The replay is over: the reader is yours."); }

}  // namespace

platform::PcSettings StartRecordsOfRun(const platform::PcSettings& usual) {
  platform::PcSettings pc = usual;
  std::string notReplayed;
  if (const auto replay = page::TakeReplay()) {
    const Script record = ParsePlayback(*replay);
    notReplayed = record.error;
    if (notReplayed.empty()) pc = StartReplay(usual, record);
  }
  std::optional<std::string> notRecorded;
  if (page::RecordWanted()) notRecorded = StartRecording(kRecordFile, pc);
  ShowHowTheRunGoes(notReplayed, notRecorded);
  return pc;
}

bool RunOnVirtualClock() { return Recording() || PlayingBack(); }

void PlayDueRecordInput(std::uint64_t nowMicros) {
  if (!PlayingBack()) return;
  PlayDueInput(nowMicros);
  if (!PlayingBack()) ShowReplayOver();
}

void NoteScreenshot(std::string_view name) {
  if (Recording()) RecordShotTaken(name);
}

void StopReplay() { StopPlayback(); }

void HandRecord() {
  if (!Recording()) return;
  if (const auto problem = StopRecording()) {
    page::ShowStatus("The record could not be kept: " + *problem);
    return;
  }
  // Read with stdio: iostreams would double the page's WebAssembly.
  std::string text;
  if (std::FILE* file = std::fopen(kRecordFile, "rb")) {
    std::array<char, 4096> block{};
    for (std::size_t got; (got = std::fread(block.data(), 1, block.size(), file)) > 0;)
      text.append(block.data(), got);
    std::fclose(file);
  }
  std::remove(kRecordFile);
  page::HandRecord(text);
}

}  // namespace host::web

namespace host {

bool ReplayHoldsInput() { return PlayingBack(); }

void TakeOverReplay() {
  StopPlayback();
  web::ShowReplayOver();
}

}  // namespace host
