#include "apps/quintaro-export/pc_session.h"

#include <vector>

#include "platform/console.h"
#include "platform/pc.h"

namespace edition {

void PowerOnForExport() { platform::PowerOn({.mousePresent = false}); }

std::size_t ConsoleTranscriptSize() { return platform::ConsoleTranscript().size(); }

std::string ConsoleSince(std::size_t offset) {
  const std::string_view transcript = platform::ConsoleTranscript();
  return offset < transcript.size() ? std::string(transcript.substr(offset)) : std::string();
}

namespace {

std::vector<std::string_view> NonEmptyLines(std::string_view console) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  while (start < console.size()) {
    std::size_t end = console.find('\n', start);
    if (end == std::string_view::npos) end = console.size();
    if (end > start) lines.push_back(console.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

}  // namespace

std::string ConsoleWords(const std::string& console) {
  std::string words;
  for (const std::string_view line : NonEmptyLines(console)) {
    if (!words.empty()) words += "; ";
    words += line;
  }
  return words;
}

std::string HaltWords(const PcStep& step) {
  std::vector<std::string_view> lines = NonEmptyLines(step.console);
  if (!lines.empty() && lines.back() == "Returning to DOS") lines.pop_back();
  if (lines.empty()) return "ended with exit code " + std::to_string(step.exitCode);
  return std::string(lines.back());
}

}  // namespace edition
