// The main menu: the catalogue five titles a page, chosen with A to E or a click
// on a title, M (or a click below the list) for the next page, Esc to leave.
#pragma once

#include <cstdint>

namespace shell {

inline constexpr int kTitlesPerPage = 5;

struct MenuState {
  // The first row of the page on show: 1, 6, 11, ..., 36.
  std::int16_t PageStart = 1;
};
extern MenuState MenuPage;

// Start-up state: the first page.
void ResetMenu();

void RunMenu();
void DrawMenu(bool full);

// The menu key a click at pointer row `mouseY` stands for: "A" to "E" on the
// title bands, "@" on the band above the first title, "M" below row 180, else a
// space.
std::uint8_t MenuKeyForClick(std::uint16_t mouseY);

}  // namespace shell
