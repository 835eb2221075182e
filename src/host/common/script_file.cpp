#include "host/common/script_file.h"

#include <fstream>

#include "host/common/script.h"

namespace host {

ScriptFile ReadScriptFile(const std::filesystem::path& file) {
  std::error_code error;
  const auto size = std::filesystem::file_size(file, error);
  if (!error) {
    if (auto tooLarge = ScriptSizeProblem(size)) return {.error = file.string() + ": " + *tooLarge};
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) return {.error = "cannot read " + file.string()};
  // A pipe has no size up front: one byte over the limit is enough to know.
  std::string text(kMaxScriptBytes + 1, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  if (in.bad()) return {.error = "cannot read " + file.string()};
  text.resize(static_cast<std::size_t>(in.gcount()));
  if (text.size() > kMaxScriptBytes)
    return {.error = file.string() + ": " + ScriptStreamTooLarge()};
  return {.text = std::move(text)};
}

}  // namespace host
