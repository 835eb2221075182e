// The names of the edition's files. They come from the catalogue's row numbers
// and file names alone, never from a member stored in the archive, and are
// made only of "a"-"z", "0"-"9" and "-", so none can leave the output folder.
#pragma once

#include <string>
#include <string_view>

namespace edition {

// "NN-stem": the row in two digits, then the file name without its extension,
// lower case, every other character made "-" ("music.txt" in row 7 is
// "07-music"). A name with nothing left is the row alone ("07").
std::string ArticleStem(int row, std::string_view fileName);

inline constexpr std::string_view kIndexStem = "index";
inline constexpr std::string_view kTitlePictureFile = "title.png";
inline constexpr std::string_view kClosingPictureFile = "closing.png";
inline constexpr std::string_view kStylesheetFile = "style.css";

}  // namespace edition
