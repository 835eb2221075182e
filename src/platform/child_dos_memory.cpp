// INT 21h's memory functions for a child program, within conventional memory
// above its PSP. A .COM program starts owning all of it, so an allocation
// succeeds only after it has shrunk its own block, as under DOS. The blocks
// are kept in a list here; no memory control block is written into the PC's
// memory.
#include <algorithm>

#include "platform/child_program.h"

namespace platform {
namespace {

using cpu8086::AX;
using cpu8086::BX;
using cpu8086::Cpu;
using cpu8086::ES;

constexpr int kAH = 4;
constexpr std::uint16_t kErrorNoMemory = 8;
constexpr std::uint16_t kErrorBadBlock = 9;
constexpr std::size_t kMostBlocks = 64;

// The first free paragraph after `block` and where the free space ends.
std::uint16_t SpaceAfter(const ChildState& child, std::size_t index) {
  const Segment end =
      index + 1 < child.blocks.size() ? child.blocks[index + 1].start : kEndOfConventionalMemory;
  return static_cast<std::uint16_t>(end - child.blocks[index].start);
}

void Allocate(Cpu& cpu, ChildState& child) {
  const std::uint16_t wanted = cpu.r.words[BX];
  std::uint16_t largest = 0;
  for (std::size_t i = 0; i < child.blocks.size(); ++i) {
    const std::uint16_t room =
        static_cast<std::uint16_t>(SpaceAfter(child, i) - child.blocks[i].paragraphs);
    if (room >= wanted && wanted > 0 && child.blocks.size() < kMostBlocks) {
      const auto start = static_cast<Segment>(child.blocks[i].start + child.blocks[i].paragraphs);
      child.blocks.insert(child.blocks.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                          {start, wanted});
      cpu.r.words[AX] = start;
      return ReturnResult(cpu, 0);
    }
    largest = std::max(largest, room);
  }
  cpu.r.words[BX] = largest;
  ReturnResult(cpu, kErrorNoMemory);
}

std::vector<MemoryBlock>::iterator BlockAt(ChildState& child, Segment start) {
  return std::find_if(child.blocks.begin(), child.blocks.end(),
                      [start](const MemoryBlock& block) { return block.start == start; });
}

void Free(Cpu& cpu, ChildState& child) {
  const auto block = BlockAt(child, cpu.r.segments[ES]);
  if (block == child.blocks.end()) return ReturnResult(cpu, kErrorBadBlock);
  child.blocks.erase(block);
  ReturnResult(cpu, 0);
}

void Resize(Cpu& cpu, ChildState& child) {
  const auto block = BlockAt(child, cpu.r.segments[ES]);
  if (block == child.blocks.end()) return ReturnResult(cpu, kErrorBadBlock);
  const std::uint16_t most =
      SpaceAfter(child, static_cast<std::size_t>(block - child.blocks.begin()));
  if (cpu.r.words[BX] > most) {
    cpu.r.words[BX] = most;
    return ReturnResult(cpu, kErrorNoMemory);
  }
  block->paragraphs = cpu.r.words[BX];
  ReturnResult(cpu, 0);
}

}  // namespace

bool DosMemoryService(Cpu& cpu, ChildState& child) {
  switch (cpu.ByteRegister(kAH)) {
    case 0x48: Allocate(cpu, child); return true;
    case 0x49: Free(cpu, child); return true;
    case 0x4A: Resize(cpu, child); return true;
    default: return false;
  }
}

}  // namespace platform
