// The articles of an issue as the reader gets them, through its own archive,
// layout and pack code on the emulated PC. Expects the PC powered on with the
// issue's folder as the current directory.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/vga_dac.h"
#include "shell/catalogue.h"

namespace edition {

// Why an article or a picture cannot be had, in code page 437: the reader's
// own console words where it has some, else ours. Empty when all is well.
using Problem = std::string;

struct TextArticle {
  std::vector<std::string> lines;  // code page 437, as the reader lays them out
  Problem problem;
};

inline constexpr std::size_t kPictureBytes = 64000;
using platform::kPaletteBytes;

struct Picture {
  std::vector<std::uint8_t> pixels;  // 320 x 200 colour indices
  platform::Palette palette{};
  Problem problem;
};

// The text article of `entry`: every member of ART.ZIP that answers to its
// name is unpacked and checked against its header's size and CRC-32 first, so
// that a damaged member is reported rather than laid out.
TextArticle ReadTextArticle(const shell::ArticleEntry& entry);

// A ".VGA" resource of the pack with its own palette behind its pixels: the
// picture articles and the title picture.
Picture ReadPicture(std::string_view name);

// A ".VGA" resource shown with a ".PAL" palette of its own (the closing
// picture): the palette behind its pixels is not the one shown.
Picture ReadPicture(std::string_view name, std::string_view paletteName);

// Whether the pack and ART.ZIP can be read at all: empty, or a one-line reason.
Problem CheckIssueFiles();

}  // namespace edition
