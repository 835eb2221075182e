#include "host/sdl/printouts.h"

#include <cstdio>
#include <string>
#include <system_error>
#include <utility>

#include "host/common/cp437_text.h"
#include "host/sdl/user_dirs.h"

namespace host::sdl {
namespace {

struct PrintoutState {
  std::filesystem::path folder;
  std::filesystem::path stem;  // empty: no job in progress
  PrintoutFiles files;
  std::uint64_t lastOutput = 0;
};
PrintoutState State;

void CloseJob() {
  State.files = PrintoutFiles{};
  State.stem.clear();
}

bool OpenJob() {
  std::error_code error;
  std::filesystem::create_directories(State.folder, error);
  if (error) return false;
  const std::filesystem::path stem =
      FreeFileName(State.folder, "printout", LocalTimeStamp(), {".prn", ".txt"});
  auto files = CreatePrintoutFiles(stem);
  if (!files) return false;
  State.files = std::move(*files);
  State.stem = stem;
  return true;
}

bool Put(std::FILE* file, const void* data, std::size_t size) {
  return std::fwrite(data, 1, size, file) == size && std::fflush(file) == 0;
}

}  // namespace

std::optional<PrintoutFiles> CreatePrintoutFiles(const std::filesystem::path& stem) {
  const std::filesystem::path rawPath = stem.string() + ".prn";
  PrintoutFiles files{CreateNewFile(rawPath), nullptr};
  if (!files.raw) return std::nullopt;
  files.text = CreateNewFile(stem.string() + ".txt");
  if (files.text) return files;
  // Made a moment ago as a new file, so it is this job's to take back.
  files.raw.reset();
  std::error_code ignored;
  std::filesystem::remove(rawPath, ignored);
  return std::nullopt;
}

void ResetPrintouts(const std::filesystem::path& folder) {
  CloseJob();
  State = PrintoutState{};
  State.folder = folder;
}

bool WritePrintout(std::span<const std::uint8_t> bytes, std::uint64_t nowMicros) {
  EndQuietPrintout(nowMicros);
  if (State.folder.empty()) return false;
  if (State.stem.empty() && !OpenJob()) return false;
  std::string text;
  AppendCp437AsUtf8(bytes, text);
  // Each piece goes to disk at once, so closing the window loses nothing.
  if (!Put(State.files.raw.get(), bytes.data(), bytes.size()) ||
      !Put(State.files.text.get(), text.data(), text.size())) {
    CloseJob();
    return false;
  }
  State.lastOutput = nowMicros;
  return true;
}

std::optional<std::filesystem::path> PrintoutInProgress() {
  if (State.stem.empty()) return std::nullopt;
  return State.stem;
}

std::optional<std::filesystem::path> EndQuietPrintout(std::uint64_t nowMicros, bool force) {
  if (State.stem.empty()) return std::nullopt;
  if (!force && nowMicros - State.lastOutput < kPrintoutQuietMicros) return std::nullopt;
  std::filesystem::path stem = State.stem;
  CloseJob();
  return stem;
}

std::optional<std::uint64_t> PrintoutDeadline() {
  if (State.stem.empty()) return std::nullopt;
  return State.lastOutput + kPrintoutQuietMicros;
}

}  // namespace host::sdl
