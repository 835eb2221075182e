#include "tools/issue/catalogue_file.h"

#include <fstream>
#include <stdexcept>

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
    rows.push_back(std::move(row));
  }
  return rows;
}

}  // namespace tools::issue
