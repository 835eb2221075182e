// ART.ZIP: the issue's text articles, in catalogue order, under their names as
// the catalogue spells them, packed with every method the reader unpacks.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

#include "tools/issue/catalogue_file.h"
#include "tools/zip/zip_writer.h"

namespace tools::issue {

// The method of the n-th text article (from 0): the methods take turns, so
// an issue of six articles or more has stored, shrunk and all four reduced
// members.
std::uint16_t ArticleMethod(std::size_t n);

// Reads issue/articles/<name> for every text row. Throws std::runtime_error
// when an article is missing or would not fit the reader (over 16002 bytes
// with its end mark "|", no "|", or "|" as its first byte).
std::vector<ZipEntry> ArticleMembers(const std::filesystem::path& articleFolder,
                                     std::span<const CatalogueRow> catalogue);

}  // namespace tools::issue
