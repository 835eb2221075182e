#include "tools/issue/catalogue_file.h"

#include <fstream>
#include <stdexcept>
#include <string_view>

#include "printable/printable_text.h"

namespace tools::issue {
namespace {

std::vector<std::string> SplitTabs(const std::string& line) {
  std::vector<std::string> fields(1);
  for (const char c : line) {
    if (c == '\t') {
      fields.emplace_back();
    } else {
      fields.back() += c;
    }
  }
  return fields;
}

// A catalogue may come from a contributor: its names are read from articles/
// and published in ART.ZIP, so a path ("/etc/passwd", "../x") must never
// pass. A DOS name is at most eight characters, a dot and three more, of
// letters, digits and the few marks DOS takes.
bool IsPlainDosName(std::string_view name) {
  constexpr std::string_view kMarks = "_-!#$%&'()@^{}~";
  const auto isPlain = [&](std::string_view part, std::size_t longest) {
    if (part.empty() || part.size() > longest) return false;
    for (const char c : part) {
      const bool letterOrDigit =
          (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
      if (!letterOrDigit && kMarks.find(c) == std::string_view::npos) return false;
    }
    return true;
  };
  constexpr std::size_t kBase = 8;
  constexpr std::size_t kExtension = 3;
  const std::size_t dot = name.find('.');
  if (dot == std::string_view::npos) return isPlain(name, kBase);
  return isPlain(name.substr(0, dot), kBase) && isPlain(name.substr(dot + 1), kExtension);
}

}  // namespace

std::vector<CatalogueRow> ReadCatalogue(const std::filesystem::path& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  std::vector<CatalogueRow> rows;
  std::string line;
  for (int lineNumber = 1; std::getline(in, line); ++lineNumber) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    const auto fail = [&](const std::string& what) {
      throw std::runtime_error(path.string() + ":" + std::to_string(lineNumber) + ": " + what);
    };
    const std::vector<std::string> fields = SplitTabs(line);
    if (fields.size() != 4) fail("expected number, kind, title and file name apart by tabs");
    CatalogueRow row;
    try {
      row.number = std::stoi(fields[0]);
    } catch (const std::exception&) {
      fail("the row number is not a number");
    }
    if (row.number != static_cast<int>(rows.size()) + 1) fail("rows must be numbered 1, 2, 3, ...");
    if (fields[1] != "text" && fields[1] != "picture") fail("the kind is \"text\" or \"picture\"");
    row.picture = fields[1] == "picture";
    row.title = fields[2];
    row.fileName = fields[3];
    if (row.fileName.empty()) fail("no file name");
    if (!IsPlainDosName(row.fileName)) {
      fail("the file name must be a plain 8.3 name of articles/, not \"" +
           printable::PrintableText(row.fileName) + "\"");
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

}  // namespace tools::issue
