#include "host/web/stop_words.h"

#include <cstdint>
#include <span>

#include "host/common/cp437_text.h"
#include "printable/printable_text.h"

namespace host::web {
namespace {

// DOS's "file not found" and "path not found".
constexpr int kFileNotFound = 2;
constexpr int kPathNotFound = 3;
// The program's own message may repeat an archive member's name, up to 255
// bytes of anything: it is cut, and its bytes shown as the PC would show them
// with any control left visible.
constexpr std::size_t kQuotedBytes = 80;

std::string Quoted(std::string_view message) {
  const std::string_view shown = message.substr(0, kQuotedBytes);
  std::string text;
  AppendCp437AsUtf8(std::span(reinterpret_cast<const std::uint8_t*>(shown.data()), shown.size()),
                    text);
  return "\"" + printable::PrintableText(text) + (message.size() > kQuotedBytes ? "...\"" : "\"");
}

}  // namespace

std::string StopWords(const platform::StopReport& stop) {
  if (stop.file.empty()) return {};
  const std::string file = printable::PrintableText(stop.file);
  if (stop.errorNumber == 0) {
    return "The reader stopped reading " + file + ": it is damaged. The reader said " +
           Quoted(stop.message) + ".";
  }
  const std::string error = "The reader stopped with error " + std::to_string(stop.errorNumber);
  if (stop.errorNumber == kFileNotFound || stop.errorNumber == kPathNotFound)
    return error + ": " + file + " is missing.";
  return error + " while reading " + file + ": it is damaged, or not a file of an issue.";
}

}  // namespace host::web
