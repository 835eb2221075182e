// A script or record file read whole, within the size the parser accepts: a
// file larger than that is refused before it is read, so that a stranger's
// record of gigabytes costs nothing.
#pragma once

#include <filesystem>
#include <string>

namespace host {

struct ScriptFile {
  std::string text;
  // Why the file cannot be had: "cannot read FILE", or the parser's "record
  // too large (N bytes, at most M)"; empty when `text` holds it.
  std::string error;
};

ScriptFile ReadScriptFile(const std::filesystem::path& file);

}  // namespace host
