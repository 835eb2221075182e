// A text article: unpacked from ART.ZIP into ArticleBuffer and cut into display
// lines of at most 40 characters, the width of the reader's window. There is no
// word wrapping: a longer line is cut.
//
// Text format: code page 437; LF ends a line; CR is ignored wherever it stands;
// a tab advances to the next multiple of 8 columns; "|" ends the text.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/bounded_string.h"

namespace shell {

inline constexpr std::size_t kArticleBufferSize = 16002;
inline constexpr std::size_t kLineWidth = 40;
inline constexpr int kEmptyLinesBehind = 22;  // the reader may draw past the last line
inline constexpr int kArticleLineRoom = 450;
inline constexpr int kMaxArticleLines = kArticleLineRoom - kEmptyLinesBehind;  // 428
inline constexpr std::uint8_t kEndMark = '|';

using ArticleLine = platform::BoundedString<41>;

constexpr std::array<std::uint8_t, kArticleBufferSize> FilledWithEndMarks() {
  std::array<std::uint8_t, kArticleBufferSize> buffer{};
  buffer.fill(kEndMark);
  return buffer;
}

struct ArticleState {
  // The unpacked member. It is filled with end marks before every unpacking
  // (and at start-up), so an article whose member is missing from the
  // archive, or stored with a method that cannot be unpacked, is one blank
  // line.
  std::array<std::uint8_t, kArticleBufferSize> Buffer = FilledWithEndMarks();
  // Lines 1 to 450 (index 0 unused).
  std::array<ArticleLine, kArticleLineRoom + 1> Lines{};
  std::int16_t LineCount = 1;
};
extern ArticleState ArticleText;

// Start-up state: the buffer all end marks, no line laid out.
void ResetArticle();

// Unpacks the member `name` (upper-cased) of ART.ZIP and lays it out; without
// such a member, or when it is skipped, the article is one blank line.
void PrepareArticle(std::string_view name);

// Lays out the text in ArticleBuffer. A text stops at its "|", at the end of
// the buffer, or after kMaxArticleLines lines, whichever comes first; the 22
// lines behind the last one are left empty.
void LayOutArticle();

}  // namespace shell
