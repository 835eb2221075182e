// issue/catalogue.txt: the issue's rows, one a line, four fields apart by tabs:
// row number, kind ("text" or "picture"), title, file name.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace tools::issue {

struct CatalogueRow {
  int number = 0;
  bool picture = false;
  std::string title;
  std::string fileName;
};

// Throws std::runtime_error with the line number for a line that is not four
// fields, an unknown kind, or rows out of order.
std::vector<CatalogueRow> ReadCatalogue(const std::filesystem::path& path);

}  // namespace tools::issue
