// The article on show, printed on LPT1: a short header, the laid-out lines, a
// closing rule. The printing stops silently at the first failed write.
#pragma once

namespace shell {

void PrintArticle();

}  // namespace shell
