// Any bytes as an unpacked article: the layout must stay inside ArticleBuffer
// and ArticleLines, and leave its invariants true.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "fuzz/layout_invariants.h"
#include "shell/layout.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // What the last extraction left behind stays behind the new text, as in the
  // program: the first byte chooses whether that is end marks or more text.
  const std::uint8_t rest = size > 0 && (data[0] & 1) ? 'x' : shell::kEndMark;
  shell::ArticleText.Buffer.fill(rest);
  std::copy_n(data, std::min(size, shell::ArticleText.Buffer.size()),
              shell::ArticleText.Buffer.begin());
  shell::LayOutArticle();
  fuzz_support::CheckLayout();
  return 0;
}
