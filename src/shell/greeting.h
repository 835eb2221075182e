// The text-mode greeting written before the title picture.
#pragma once

#include <cstdint>
#include <string>

namespace shell {

// "You've got N KB Free !!!" for a figure in bytes.
std::string FreeMemoryLine(std::uint32_t bytes);

// The lines after the first memory figure: the buffers are taken, the mouse is
// looked for, and the mouse line or the keyboard help follows.
void WriteGreetingBody();

// The lines written once the sprite banks are loaded, ending with the total free
// memory.
void WriteLoadingLines();

}  // namespace shell
