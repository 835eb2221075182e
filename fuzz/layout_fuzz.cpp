// Any bytes as an unpacked article: the layout must stay inside ArticleBuffer
// and ArticleLines, and leave its invariants true.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "shell/layout.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // What the last extraction left behind stays behind the new text, as in the
  // program: the first byte chooses whether that is end marks or more text.
  const std::uint8_t rest = size > 0 && (data[0] & 1) ? 'x' : shell::kEndMark;
  shell::ArticleBuffer.fill(rest);
  std::copy_n(data, std::min(size, shell::ArticleBuffer.size()), shell::ArticleBuffer.begin());
  shell::LayOutArticle();

  if (shell::LineCount < 1 || shell::LineCount > shell::kMaxArticleLines) std::abort();
  for (int i = 1; i <= shell::LineCount; ++i) {
    const std::size_t length = shell::ArticleLines[static_cast<std::size_t>(i)].size();
    if (length < 3 || length > shell::kLineWidth) std::abort();
  }
  for (int i = shell::LineCount + 1; i <= shell::LineCount + shell::kEmptyLinesBehind; ++i) {
    if (!shell::ArticleLines[static_cast<std::size_t>(i)].empty()) std::abort();
  }
  return 0;
}
