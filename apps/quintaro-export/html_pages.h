// The HTML side of the edition: plain HTML5 pages that read well without CSS
// or scripts, and one small stylesheet. Every link names a file of the edition.
#pragma once

#include <string>
#include <string_view>

#include "apps/quintaro-export/edition.h"

namespace edition {

// The page of rows[index]: its title as heading, the text in a <pre> or the
// picture with its title as alternative text, and links to the previous and
// the next article that can be had and back to the index. With `withText`, a
// text article also links its .txt.
std::string ArticlePage(const Edition& edition, std::size_t index, bool withText);

// The magazine's name, the title picture, the titles by menu page, each linked
// or marked unavailable, and the closing picture; with `withText`, a link to
// index.txt.
std::string IndexPage(const Edition& edition, bool withText);

std::string_view Stylesheet();

// The text with &, <, > and " made character references.
std::string HtmlEscape(std::string_view text);

}  // namespace edition
