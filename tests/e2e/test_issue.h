// A small but complete issue for the end-to-end runs, made with the project's own
// writers: a pack with both fonts, the pointer, the reader's frame, the menu
// heading, the palettes and two picture articles, and an ART.ZIP with a few
// articles as stored, shrunk and reduced members.
//
// Articles (catalogue row: file, method, lines):
//   1 LISTE.BBS    reduced, factor 4   30 lines
//   2 CREDITS.TXT  stored              50 lines ("line 1" ... "line 50")
//   3 EDITO.TXT    shrunk              12 lines
//   4 FRONT.TXT    reduced, factor 2   5 lines
//   5 CHARTS.TXT   missing from the archive
//   6 FESTIVAL.TXT method 6 (imploded), which the reader cannot unpack
// Pictures: row 23 fractal.VGA and row 24 3d.VGA.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "platform/vga_dac.h"

namespace e2e {

void BuildTestIssue(const std::filesystem::path& folder, bool withNfo = true);

// A 320x200 picture of diagonal stripes, a different one for each seed.
std::vector<std::uint8_t> Pixels(int seed);

// The menu's palette, MAG.PAL, as the test issue has it.
platform::Palette TestMenuPalette();

// What the display holds while the title and the closing picture are on show
// at full colour: the 64000 pixels, then the 768 colour-register bytes.
std::vector<std::uint8_t> TitleFrame();
std::vector<std::uint8_t> ClosingFrame();

}  // namespace e2e
