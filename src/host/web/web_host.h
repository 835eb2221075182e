// The host a person uses in a browser: the emulated PC in a web page. Linking
// host_web defines the host seam (platform/host_seam.h); this header is what
// the page's app calls around each run of the program.
//
//   StartPage       once, before anything else
//   WaitForIssue    gives the browser its thread until the page has an issue
//                   (the site's, or files the person picked) and names it: its
//                   folder, or its archive, which the page puts alone in one
//   ReportOpening   what opening the issue had to say, and whether it opened
//   BeginRun        before PowerOn: takes the PC's usual settings and gives
//                   those to power on with (a record played back has its
//                   own; a recorded run writes them at the head of its record)
//   the program     runs; every wait lands in host::Idle, which takes the page's
//                   events, draws the display when it changed and sleeps
//   EndRun          after the program ended: the last screen, the printout in
//                   progress, the record when the run was recorded, and the
//                   page told how it ended
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/common/screen_words.h"
#include "platform/pc.h"

namespace host::web {

// What the page's host needs from the program it runs.
struct PageSettings {
  // The largest pointer position the program draws (the mouse is absolute:
  // the person's pointer pixel becomes the driver units that land there).
  std::uint32_t pointerSpanX = 0;
  std::uint32_t pointerSpanY = 0;
  // The program's words for its graphics screen, offered to screen readers.
  DescribeGraphics describeScreen = nullptr;
};

// Thrown from host::Idle when the page asks for another issue (or the same one
// again) while the program runs; only the entry wrapper catches it.
struct RunRestart {};

void StartPage(const PageSettings& settings);
std::string WaitForIssue();
// `messages` go to the status line; an issue that did not open ends the run
// the page started for it there, with the messages as its reason.
void ReportOpening(bool opened, const std::vector<std::string>& messages);
platform::PcSettings BeginRun(const platform::PcSettings& usual);
// `exitCode` is the program's; `restarted` when RunRestart ended it.
void EndRun(int exitCode, bool restarted);

}  // namespace host::web
