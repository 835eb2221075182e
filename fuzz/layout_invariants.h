// What a laid-out article must keep true, whatever its text: a line count in
// range, every line between 3 and 40 characters, and the lines behind the last
// one empty. Aborts, for the fuzzer to report, when one does not hold.
#pragma once

#include <cstdlib>

#include "shell/layout.h"

namespace fuzz_support {

inline void CheckLayout() {
  if (shell::ArticleText.LineCount < 1 || shell::ArticleText.LineCount > shell::kMaxArticleLines)
    std::abort();
  for (int i = 1; i <= shell::ArticleText.LineCount; ++i) {
    const std::size_t length = shell::ArticleText.Lines[static_cast<std::size_t>(i)].size();
    if (length < 3 || length > shell::kLineWidth) std::abort();
  }
  for (int i = shell::ArticleText.LineCount + 1;
       i <= shell::ArticleText.LineCount + shell::kEmptyLinesBehind; ++i) {
    if (!shell::ArticleText.Lines[static_cast<std::size_t>(i)].empty()) std::abort();
  }
}

}  // namespace fuzz_support
