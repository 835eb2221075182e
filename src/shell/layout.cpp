#include "shell/layout.h"

#include "archive/zip_walker.h"
#include "platform/ascii_case.h"
#include "platform/bounded_string.h"

namespace shell {

namespace {

constexpr std::uint8_t kTab = 9;
constexpr std::uint8_t kLineFeed = 10;
constexpr std::uint8_t kCarriageReturn = 13;

constexpr std::array<std::uint8_t, kArticleBufferSize> FilledWithEndMarks() {
  std::array<std::uint8_t, kArticleBufferSize> buffer{};
  buffer.fill(kEndMark);
  return buffer;
}

// A stored line with its tabs expanded, its first 40 characters kept, and made
// blank when fewer than 3 are left.
ArticleLine DisplayLine(const ArticleLine& stored) {
  platform::String255 expanded;
  for (char c : stored.view()) {
    if (static_cast<std::uint8_t>(c) == kTab) {
      const std::size_t spaces = 8 - expanded.size() % 8;
      for (std::size_t i = 0; i < spaces; ++i) expanded.Append(' ');
    } else {
      expanded.Append(c);
    }
  }
  expanded.Truncate(kLineWidth);
  if (expanded.size() < 3)
    return ArticleLine(std::string_view("                                        "));
  return ArticleLine(expanded.view());
}

}  // namespace

std::array<std::uint8_t, kArticleBufferSize> ArticleBuffer = FilledWithEndMarks();
std::array<ArticleLine, kArticleLineRoom + 1> ArticleLines{};
std::int16_t LineCount = 1;

void LayOutArticle() {
  std::size_t j = 0;
  int n = 0;
  for (;;) {
    ++n;
    ArticleLines[n].Clear();
    ArticleLines[n + kEmptyLinesBehind].Clear();

    // The byte at j is looked at once before the end test, so the LF that ended
    // the previous line is the first byte this line sees, and is skipped here.
    ArticleLine stored;
    do {
      const std::uint8_t b = ArticleBuffer[j];
      if (b != kLineFeed && b != kCarriageReturn && b != kEndMark) {
        stored.Append(static_cast<char>(b));
      }
      ++j;
    } while (j < ArticleBuffer.size() && ArticleBuffer[j] != kLineFeed &&
             ArticleBuffer[j] != kEndMark);
    ArticleLines[n] = DisplayLine(stored);

    if (j >= ArticleBuffer.size() || ArticleBuffer[j] == kEndMark || n == kMaxArticleLines) break;
  }
  LineCount = static_cast<std::int16_t>(n);
  // Behind a short text, the lines up to 22 may still hold a longer article's.
  for (int k = n + 1; k <= kEmptyLinesBehind; ++k) ArticleLines[k].Clear();
}

void PrepareArticle(std::string_view name) {
  // A member that is missing or cannot be unpacked leaves the buffer as it is
  // here: the empty article, never the text of the one opened before.
  ArticleBuffer = FilledWithEndMarks();
  archive::ExtractMembers("ART.ZIP", platform::UpperAscii(platform::String255(name)).view(),
                          ArticleBuffer);
  LayOutArticle();
}

}  // namespace shell
