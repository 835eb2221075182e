#include "shell/layout.h"

#include "archive/zip_walker.h"
#include "platform/ascii_case.h"
#include "platform/bounded_string.h"

namespace shell {

namespace {

constexpr std::uint8_t kTab = 9;
constexpr std::uint8_t kLineFeed = 10;
constexpr std::uint8_t kCarriageReturn = 13;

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

ArticleState ArticleText;

void ResetArticle() {
  // Copied from a constant rather than built on the stack: the state is 35 KB,
  // more than half the page's whole stack.
  static const ArticleState kStartUp;
  ArticleText = kStartUp;
}

void LayOutArticle() {
  std::size_t j = 0;
  int n = 0;
  for (;;) {
    ++n;
    ArticleText.Lines[n].Clear();
    ArticleText.Lines[n + kEmptyLinesBehind].Clear();

    // The byte at j is looked at once before the end test, so the LF that ended
    // the previous line is the first byte this line sees, and is skipped here.
    ArticleLine stored;
    do {
      const std::uint8_t b = ArticleText.Buffer[j];
      if (b != kLineFeed && b != kCarriageReturn && b != kEndMark) {
        stored.Append(static_cast<char>(b));
      }
      ++j;
    } while (j < ArticleText.Buffer.size() && ArticleText.Buffer[j] != kLineFeed &&
             ArticleText.Buffer[j] != kEndMark);
    ArticleText.Lines[n] = DisplayLine(stored);

    if (j >= ArticleText.Buffer.size() || ArticleText.Buffer[j] == kEndMark ||
        n == kMaxArticleLines)
      break;
  }
  ArticleText.LineCount = static_cast<std::int16_t>(n);
  // Behind a short text, the lines up to 22 may still hold a longer article's.
  for (int k = n + 1; k <= kEmptyLinesBehind; ++k) ArticleText.Lines[k].Clear();
}

void PrepareArticle(std::string_view name) {
  // A member that is missing or cannot be unpacked leaves the buffer as it is
  // here: the empty article, never the text of the one opened before.
  ArticleText.Buffer = FilledWithEndMarks();
  archive::ExtractMembers("ART.ZIP", platform::UpperAscii(platform::String255(name)).view(),
                          ArticleText.Buffer);
  LayOutArticle();
}

}  // namespace shell
