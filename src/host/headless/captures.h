// What a headless run records, and the files it becomes in the output folder:
//   console.txt  every line written to the console
//   printer.bin  every byte sent to LPT1
//   runs.txt     a line per program run: the DOS path, a tab, the command
//                line, a tab, how it went ("ended 0", "missing", "failed",
//                "unfinished")
//   locks.txt    a line per change of the lock lights: virtual ms, then N/n,
//                C/c, S/s for Num, Caps and Scroll Lock on/off ("1500 ncS");
//                written as the run goes, since the chaser changes them every
//                half second and a script may run for a day
//   frames.txt   a line per shot: the name, a blank, the frame hash
//   NAME.png     each shot, written when it is taken
//   NAME.txt     what the shot shows as words: a heading line (empty on the
//                text screen), then the lines (host/common/screen_words.h)
//   exit.txt     the exit code, or "waiting" or "timeout"
// Whatever the program does, no capture grows without bound: console.txt,
// locks.txt and frames.txt stop at their limit and end with a line that says
// how much was cut, and the printer runs out of paper (goes off line) once
// printer.bin is full. Nor does a script's asking: shots stop at their count
// or their bytes, and frames.txt ends with a line that says how many were not
// taken.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/common/screen_words.h"
#include "platform/bios_keyboard.h"

namespace host {

inline constexpr std::uint64_t kTextCaptureLimit = 4 << 20;
inline constexpr std::uint64_t kPrinterCaptureLimit = 64 << 20;
// A tour takes a few dozen shots; a script of 4 MB could ask for half a million.
inline constexpr std::uint64_t kMostShots = 1000;
inline constexpr std::uint64_t kShotBytesLimit = 256 << 20;

// How many shots a run takes at most, and the bytes (pictures and words) after
// which it takes no more.
struct ShotLimits {
  std::uint64_t shots = kMostShots;
  std::uint64_t bytes = kShotBytesLimit;
};

// The bytes a text capture has taken and those it had no room for.
struct CaptureSize {
  std::uint64_t written = 0;
  std::uint64_t cut = 0;
  // Whether `bytes` more fit; counted as cut when they do not.
  bool Take(std::uint64_t bytes);
};

struct Captures {
  std::vector<std::uint8_t> printed;
  std::ofstream locks;
  CaptureSize locksSize;
  std::string frames;
  CaptureSize framesSize;
  ShotLimits shotLimits;
  std::uint64_t shotsTaken = 0;
  std::uint64_t shotBytes = 0;
  std::uint64_t shotsCut = 0;  // asked for once a limit was reached
  std::string error;           // the first file that could not be written
};

// The last line of a capture that was cut: empty when nothing was.
std::string CutLine(std::uint64_t cutBytes);
// How many shots were not taken and why, as frames.txt's cut line and the
// runner say it: empty when every shot was taken.
std::string ShotsNotTaken(std::uint64_t shotsCut, const ShotLimits& limits);
// Whether the printer takes `bytes` more before printer.bin is full.
bool PrinterHasRoom(const Captures& captures, std::size_t bytes);

// Opens the files written as the run goes (locks.txt).
void StartCaptures(Captures& captures, const std::filesystem::path& outDir, ShotLimits shotLimits);
// runs.txt's text: the platform's log of program runs.
std::string RunsText();
void RecordLightChanges(Captures& captures, const std::vector<platform::LightChange>& changes);
// Writes NAME.png of the screen now and NAME.txt of its words, and notes its
// hash; false, with nothing written, once a limit of the shots is reached.
bool RecordShot(Captures& captures, const std::filesystem::path& outDir, const std::string& name,
                DescribeGraphics describe);

// The lock-light line for one change, without its line end.
std::string LightChangeLine(const platform::LightChange& change);

// Writes the files kept until the end; `exitText` goes to exit.txt. False, with
// `captures.error` set, when a file could not be written.
bool WriteCaptures(Captures& captures, const std::filesystem::path& outDir,
                   std::string_view exitText);

}  // namespace host
