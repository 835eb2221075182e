#include "tools/issue/article_archive.h"

#include <algorithm>
#include <array>
#include <stdexcept>

#include "tools/gfx/file_bytes.h"

namespace tools::issue {
namespace {

// Reduced with factor f is method f + 1.
constexpr std::array<std::uint16_t, 6> kMethodTurns = {
    kMethodReduced4, kMethodStored,       kMethodShrunk,
    kMethodReduced1, kMethodReduced1 + 2, kMethodReduced1 + 1,
};

// The reader unpacks an article into a buffer of 16002 bytes and lays it out
// up to its end mark.
constexpr std::size_t kMaxArticleBytes = 16002;
constexpr std::uint8_t kEndMark = '|';

void CheckArticle(const std::filesystem::path& path, const std::vector<std::uint8_t>& text) {
  const auto fail = [&path](const std::string& what) {
    throw std::runtime_error(path.string() + ": " + what);
  };
  if (text.size() > kMaxArticleBytes) fail("over 16002 bytes, more than the reader holds");
  if (std::ranges::find(text, kEndMark) == text.end()) fail("no end mark \"|\"");
  if (text.front() == kEndMark) fail("starts with the end mark \"|\"");
}

}  // namespace

std::uint16_t ArticleMethod(std::size_t n) { return kMethodTurns[n % kMethodTurns.size()]; }

std::vector<ZipEntry> ArticleMembers(const std::filesystem::path& articleFolder,
                                     std::span<const CatalogueRow> catalogue) {
  std::vector<ZipEntry> members;
  for (const CatalogueRow& row : catalogue) {
    if (row.picture) continue;
    const std::filesystem::path path = articleFolder / row.fileName;
    if (!std::filesystem::is_regular_file(path)) {
      throw std::runtime_error(path.string() + ": missing (catalogue row " +
                               std::to_string(row.number) + ")");
    }
    std::vector<std::uint8_t> text = ReadFileBytes(path);
    CheckArticle(path, text);
    members.push_back({row.fileName, std::move(text), ArticleMethod(members.size()), {}, {}});
  }
  return members;
}

}  // namespace tools::issue
