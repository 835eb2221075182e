// The heap: every dynamic buffer of the program comes from one arena in emulated
// memory. Blocks start on 16-byte boundaries and take a multiple of 16 bytes, so a
// block is named by its segment alone (offset 0). First fit; a freed block merges
// with free neighbours. A request the arena cannot meet ends the program with
// run-time error 203 (heap overflow).
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/memory.h"

namespace platform {

inline constexpr std::uint32_t kPoolSize = 400000;
inline constexpr Segment kPoolSegment = 0x1000;

// Makes the arena `size` bytes (at most kPoolSize), all free. Tests use smaller pools.
void InitMemoryPool(std::uint32_t size = kPoolSize);

// Takes a block of `size` bytes (rounded up to 16); `place` names the caller in
// the run-time error report.
Segment GetMem(std::uint32_t size, std::string_view place);

// Gives back a block taken with the same size.
void FreeMem(Segment block, std::uint32_t size);

std::uint32_t MaxAvail();  // the largest free block, in bytes
std::uint32_t MemAvail();  // all free bytes

}  // namespace platform
