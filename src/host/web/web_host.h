// The host a person uses in a browser: the emulated PC in a web page. Linking
// host_web defines the host seam (platform/host_seam.h); this header is what
// the page's app calls around each run of the program.
//
//   StartPage       once, before anything else
//   WaitForIssue    gives the browser its thread until the page has an issue
//                   (the site's, or files the person picked) and names its folder
//   BeginRun        before PowerOn
//   the program     runs; every wait lands in host::Idle, which takes the page's
//                   events, draws the display when it changed and sleeps
//   EndRun          after the program ended: the last screen, the printout in
//                   progress, and the page told how it ended
#pragma once

#include <string>

namespace host::web {

// Thrown from host::Idle when the page asks for another issue (or the same one
// again) while the program runs; only the entry wrapper catches it.
struct RunRestart {};

void StartPage();
std::string WaitForIssue();
void BeginRun();
// `exitCode` is the program's; `restarted` when RunRestart ended it.
void EndRun(int exitCode, bool restarted);

}  // namespace host::web
