#include "apps/quintaro-export/html_pages.h"

#include <optional>

#include "apps/quintaro-export/edition_names.h"

namespace edition {

namespace {

constexpr std::string_view kStylesheet =
    R"(/* The edition of a QUINTARO issue. The pages read as well without this. */
body { max-width: 48em; margin: 1em auto; padding: 0 1em; background: #101018;
       color: #e8e8e8; font-family: sans-serif; line-height: 1.4; }
a { color: #8cc8ff; }
pre { font-size: 1.05em; line-height: 1.25; overflow-x: auto; }
nav ul { display: flex; flex-wrap: wrap; gap: 0.5em 2em; margin: 1em 0; padding: 0;
         list-style: none; }
img.screen { display: block; width: 100%; max-width: 640px; height: auto;
             aspect-ratio: 4 / 3; image-rendering: pixelated; }
.unavailable { color: #a0a0a0; }
)";

std::string PageStart(std::string_view title) {
  return "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
         "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
         "<title>" +
         HtmlEscape(title) +
         "</title>\n"
         "<link rel=\"stylesheet\" href=\"" +
         std::string(kStylesheetFile) +
         "\">\n"
         "</head>\n<body>\n";
}

constexpr std::string_view kPageEnd = "</body>\n</html>\n";

std::string Link(std::string_view file, std::string_view text, std::string_view rel = {}) {
  std::string link = "<a href=\"" + std::string(file) + "\"";
  if (!rel.empty()) link += " rel=\"" + std::string(rel) + "\"";
  return link + ">" + HtmlEscape(text) + "</a>";
}

std::string Image(std::string_view file, std::string_view alt) {
  return "<img class=\"screen\" src=\"" + std::string(file) + "\" alt=\"" + HtmlEscape(alt) +
         "\" width=\"320\" height=\"200\">";
}

std::string PageFile(const EditionRow& row) { return row.stem + ".html"; }

// The nearest row before or after `index` that has a page.
std::optional<std::size_t> Neighbour(const Edition& edition, std::size_t index, int step) {
  for (auto i = static_cast<std::ptrdiff_t>(index) + step;
       i >= 0 && i < static_cast<std::ptrdiff_t>(edition.rows.size()); i += step) {
    if (edition.rows[static_cast<std::size_t>(i)].problem.empty())
      return static_cast<std::size_t>(i);
  }
  return std::nullopt;
}

std::string Navigation(const Edition& edition, std::size_t index) {
  std::string nav = "<nav>\n<ul>\n";
  if (const auto previous = Neighbour(edition, index, -1)) {
    const EditionRow& row = edition.rows[*previous];
    nav += "<li>Previous: " + Link(PageFile(row), row.title, "prev") + "</li>\n";
  }
  nav += "<li>" + Link(std::string(kIndexStem) + ".html", "Contents") + "</li>\n";
  if (const auto next = Neighbour(edition, index, 1)) {
    const EditionRow& row = edition.rows[*next];
    nav += "<li>Next: " + Link(PageFile(row), row.title, "next") + "</li>\n";
  }
  return nav + "</ul>\n</nav>\n";
}

}  // namespace

std::string HtmlEscape(std::string_view text) {
  std::string escaped;
  for (const char c : text) {
    switch (c) {
      case '&': escaped += "&amp;"; break;
      case '<': escaped += "&lt;"; break;
      case '>': escaped += "&gt;"; break;
      case '"': escaped += "&quot;"; break;
      default: escaped += c;
    }
  }
  return escaped;
}

std::string ArticlePage(const Edition& edition, std::size_t index, bool withText) {
  const EditionRow& row = edition.rows[index];
  std::string page = PageStart(row.title + " \xE2\x80\x93 " + std::string(kMagazineName));
  page += Navigation(edition, index);
  page += "<main>\n<h1>" + HtmlEscape(row.title) + "</h1>\n";
  if (row.picture) {
    page += "<p>" + Image(row.stem + ".png", row.title) + "</p>\n";
  } else {
    page += "<pre>";
    for (const std::string& line : row.lines) page += HtmlEscape(line) + "\n";
    page += "</pre>\n";
    if (withText)
      page += "<p>Also as plain text: " + Link(row.stem + ".txt", row.stem + ".txt") + "</p>\n";
  }
  page += "</main>\n";
  page += Navigation(edition, index);
  return page + std::string(kPageEnd);
}

std::string IndexPage(const Edition& edition, bool withText) {
  std::string page = PageStart(kMagazineName);
  page += "<header>\n<h1>" + std::string(kMagazineName) + "</h1>\n";
  if (edition.titlePicture.problem.empty()) {
    page += "<p>" + Image(kTitlePictureFile, "The title picture of " + std::string(kMagazineName)) +
            "</p>\n";
  }
  page += "</header>\n<main>\n";
  int menuPage = 0;
  for (const EditionRow& row : edition.rows) {
    if (MenuPage(row.number) != menuPage) {
      if (menuPage != 0) page += "</ol>\n</section>\n";
      menuPage = MenuPage(row.number);
      page += "<section>\n<h2>Menu page " + std::to_string(menuPage) + "</h2>\n<ol start=\"" +
              std::to_string(row.number) + "\">\n";
    }
    page += "<li>";
    page += row.problem.empty() ? Link(PageFile(row), row.title) + (row.picture ? " (picture)" : "")
                                : "<span class=\"unavailable\">" + HtmlEscape(row.title) +
                                      " (unavailable: " + HtmlEscape(row.problem) + ")</span>";
    page += "</li>\n";
  }
  if (menuPage != 0) page += "</ol>\n</section>\n";
  page += "</main>\n";
  page += "<footer>\n";
  if (edition.closingPicture.problem.empty()) {
    page += "<p>" +
            Image(kClosingPictureFile, "The closing picture of " + std::string(kMagazineName)) +
            "</p>\n";
  }
  if (withText) {
    page +=
        "<p>Also as plain text: " + Link(std::string(kIndexStem) + ".txt", "index.txt") + "</p>\n";
  }
  page += "</footer>\n";
  return page + std::string(kPageEnd);
}

std::string_view Stylesheet() { return kStylesheet; }

}  // namespace edition
