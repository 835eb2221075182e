// The emulated PC's memory: one flat array from 0000:0000 to FFFF:FFFF.
// Real mode forms a linear address as segment * 16 + offset, so the highest
// address is FFFF:FFFF = 10FFEFh; the array reaches it, which makes every
// segment:offset pair a valid index (memory.h).
#include "platform/memory.h"

namespace platform {

std::array<std::uint8_t, kRamSize> Ram{};

void ResetMemory() { Ram.fill(0); }

}  // namespace platform
