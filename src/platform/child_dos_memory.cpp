// INT 21h's memory functions for a child program, within conventional memory
// above its PSP. A .COM program starts owning all of it, so an allocation
// succeeds only after it has shrunk its own block, as under DOS. The blocks
// are kept in a list here, ordered by where they start; no memory control
// block is written into the PC's memory.
#include <algorithm>

#include "platform/child_program.h"

namespace platform {
namespace {

using cpu8086::AH;
using cpu8086::AX;
using cpu8086::BX;
using cpu8086::Cpu;
using cpu8086::ES;

// The paragraphs from block `index`'s start to the next block or the end of
// conventional memory: how far it may grow.
std::uint16_t SpaceAt(const ChildState& child, std::size_t index) {
  const Segment end =
      index + 1 < child.blockCount ? child.blocks[index + 1].start : kEndOfConventionalMemory;
  return static_cast<std::uint16_t>(end - child.blocks[index].start);
}

// First fit over the gaps: before the first block (all of the program's
// memory once it has freed every block), between blocks, after the last.
void Allocate(Cpu& cpu, ChildState& child) {
  const std::uint16_t wanted = cpu.r.words[BX];
  std::uint16_t largest = 0;
  Segment gap = child.psp;
  for (std::size_t i = 0; i <= child.blockCount; ++i) {
    const Segment end = i < child.blockCount ? child.blocks[i].start : kEndOfConventionalMemory;
    const auto room = static_cast<std::uint16_t>(end - gap);
    if (room >= wanted && wanted > 0 && child.blockCount < kMostBlocks) {
      std::copy_backward(child.blocks.begin() + i, child.blocks.begin() + child.blockCount,
                         child.blocks.begin() + child.blockCount + 1);
      child.blocks[i] = {gap, wanted};
      ++child.blockCount;
      cpu.r.words[AX] = gap;
      return ReturnResult(cpu, 0);
    }
    largest = std::max(largest, room);
    if (i < child.blockCount)
      gap = static_cast<Segment>(child.blocks[i].start + child.blocks[i].paragraphs);
  }
  cpu.r.words[BX] = largest;
  ReturnResult(cpu, kErrorNoMemory);
}

// The index of the block that starts at ES, or the count when none does.
std::size_t BlockAtEs(const Cpu& cpu, const ChildState& child) {
  std::size_t index = 0;
  while (index < child.blockCount && child.blocks[index].start != cpu.r.segments[ES]) ++index;
  return index;
}

void Free(Cpu& cpu, ChildState& child) {
  const std::size_t index = BlockAtEs(cpu, child);
  if (index == child.blockCount) return ReturnResult(cpu, kErrorBadBlock);
  std::copy(child.blocks.begin() + index + 1, child.blocks.begin() + child.blockCount,
            child.blocks.begin() + index);
  --child.blockCount;
  ReturnResult(cpu, 0);
}

void Resize(Cpu& cpu, ChildState& child) {
  const std::size_t index = BlockAtEs(cpu, child);
  if (index == child.blockCount) return ReturnResult(cpu, kErrorBadBlock);
  const std::uint16_t most = SpaceAt(child, index);
  if (cpu.r.words[BX] > most) {
    cpu.r.words[BX] = most;
    return ReturnResult(cpu, kErrorNoMemory);
  }
  child.blocks[index].paragraphs = cpu.r.words[BX];
  ReturnResult(cpu, 0);
}

}  // namespace

bool DosMemoryService(Cpu& cpu, ChildState& child) {
  switch (cpu.ByteRegister(AH)) {
    case 0x48: Allocate(cpu, child); return true;
    case 0x49: Free(cpu, child); return true;
    case 0x4A: Resize(cpu, child); return true;
    default: return false;
  }
}

}  // namespace platform
