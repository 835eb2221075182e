#include "host/headless/captures.h"

#include <fstream>
#include <system_error>

#include "host/common/frame_hash.h"
#include "host/common/key_names.h"
#include "host/common/png_writer.h"
#include "host/common/screen_image.h"
#include "platform/console.h"
#include "platform/program.h"

namespace host {
namespace {

void NoteError(Captures& captures, const std::filesystem::path& path) {
  if (captures.error.empty()) captures.error = "cannot write " + path.string();
}

std::string ShotsCutLine(const Captures& captures) {
  const std::string notTaken = ShotsNotTaken(captures.shotsCut, captures.shotLimits);
  return notTaken.empty() ? "" : "[cut here: " + notTaken + "]\n";
}

void WriteFile(Captures& captures, const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  file.close();
  if (!file) NoteError(captures, path);
}

}  // namespace

bool CaptureSize::Take(std::uint64_t bytes) {
  if (cut == 0 && written + bytes <= kTextCaptureLimit) {
    written += bytes;
    return true;
  }
  cut += bytes;
  return false;
}

std::string CutLine(std::uint64_t cutBytes) {
  if (cutBytes == 0) return {};
  return "[cut here: " + std::to_string(cutBytes) + " more bytes were not kept]\n";
}

std::string ShotsNotTaken(std::uint64_t shotsCut, const ShotLimits& limits) {
  if (shotsCut == 0) return {};
  return std::to_string(shotsCut) + " more shots were not taken; a run takes " +
         std::to_string(limits.shots) + " shots at most, and none after " +
         std::to_string(limits.bytes) + " bytes of them";
}

bool PrinterHasRoom(const Captures& captures, std::size_t bytes) {
  return captures.printed.size() + bytes <= kPrinterCaptureLimit;
}

void StartCaptures(Captures& captures, const std::filesystem::path& outDir, ShotLimits shotLimits) {
  captures.shotLimits = shotLimits;
  captures.locks.open(outDir / "locks.txt", std::ios::binary | std::ios::trunc);
}

std::string RunsText() {
  std::string text;
  for (const platform::ProgramRun& run : platform::ProgramRuns()) {
    text.append(run.path).append("\t").append(run.commandLine).append("\t");
    text.append(platform::OutcomeText(run.outcome)).append("\n");
  }
  return text;
}

std::string LightChangeLine(const platform::LightChange& change) {
  return std::to_string(change.micros / 1000) + " " + LockLetters(change.lights);
}

void RecordLightChanges(Captures& captures, const std::vector<platform::LightChange>& changes) {
  if (changes.empty()) return;
  for (const auto& change : changes) {
    const std::string line = LightChangeLine(change) + '\n';
    if (captures.locksSize.Take(line.size())) captures.locks << line;
  }
  // Whoever watches a long run (or its crash) sees the lights up to now.
  captures.locks.flush();
}

bool RecordShot(Captures& captures, const std::filesystem::path& outDir, const std::string& name,
                DescribeGraphics describe) {
  if (captures.shotsTaken >= captures.shotLimits.shots ||
      captures.shotBytes >= captures.shotLimits.bytes) {
    ++captures.shotsCut;
    return false;
  }
  ++captures.shotsTaken;
  const std::string line = name + " " + HashText(CurrentFrameHash()) + "\n";
  if (captures.framesSize.Take(line.size())) captures.frames += line;
  const auto path = outDir / (name + ".png");
  if (!WritePng(path, RenderScreen())) NoteError(captures, path);
  const ScreenWords words = CurrentScreenWords(describe);
  const std::string text = words.heading + "\n" + words.body;
  WriteFile(captures, outDir / (name + ".txt"), text);
  std::error_code error;
  const std::uintmax_t pictureBytes = std::filesystem::file_size(path, error);
  captures.shotBytes += (error ? 0 : pictureBytes) + text.size();
  return true;
}

bool WriteCaptures(Captures& captures, const std::filesystem::path& outDir,
                   std::string_view exitText) {
  WriteFile(captures, outDir / "console.txt",
            std::string(platform::ConsoleTranscript()) + CutLine(platform::ConsoleTranscriptCut()));
  WriteFile(captures, outDir / "printer.bin",
            std::string_view(reinterpret_cast<const char*>(captures.printed.data()),
                             captures.printed.size()));
  WriteFile(captures, outDir / "runs.txt", RunsText());
  captures.locks << CutLine(captures.locksSize.cut);
  captures.locks.close();
  if (!captures.locks) NoteError(captures, outDir / "locks.txt");
  WriteFile(captures, outDir / "frames.txt",
            captures.frames + CutLine(captures.framesSize.cut) + ShotsCutLine(captures));
  WriteFile(captures, outDir / "exit.txt", std::string(exitText) + "\n");
  return captures.error.empty();
}

}  // namespace host
