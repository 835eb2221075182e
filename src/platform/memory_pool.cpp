// The heap of the run-time library over emulated memory.
//   GetMem(size): first fit from the bottom of the arena; every block starts on a
//     paragraph (16 bytes) and takes whole paragraphs, so a block is its segment.
//   FreeMem(block, size): the block returns to the free list and merges with the
//     free blocks directly before and after it.
//   MaxAvail / MemAvail: the largest free block and all free bytes.
//   A request that no free block meets is run-time error 203 (heap overflow); a
//   release outside the arena or over free memory is 204 (invalid pointer
//   operation), since either would leave the free list claiming memory twice.
// The free list lives outside emulated memory: nothing the program writes into
// its buffers can damage the bookkeeping.
#include "platform/memory_pool.h"

#include <algorithm>
#include <vector>

#include "platform/program.h"

namespace platform {
namespace {

constexpr std::uint32_t kParagraph = 16;
constexpr int kErrorHeapOverflow = 203;
constexpr int kErrorInvalidPointer = 204;
// The arena and its 64 KiB of slack, so that a block plus any 16-bit offset
// stays clear of the display memory.
static_assert(Linear(kPoolSegment, 0) + kPoolSize + kSegmentSize <= Linear(kVideoSegment, 0));

// A run of free paragraphs, counted from the arena's first paragraph.
struct FreeBlock {
  std::uint32_t start;
  std::uint32_t paragraphs;
};

struct PoolState {
  std::uint32_t arenaParagraphs = 0;
  std::vector<FreeBlock> free;  // sorted by start, never adjacent, never empty runs
};

PoolState Pool;

// 64-bit, so a request near 4 GiB cannot wrap round to a small one.
std::uint64_t ParagraphsFor(std::uint32_t size) {
  return (std::uint64_t{size} + kParagraph - 1) / kParagraph;
}

}  // namespace

void InitMemoryPool(std::uint32_t size) {
  Pool = PoolState{};
  Pool.arenaParagraphs = std::min(size, kPoolSize) / kParagraph;
  if (Pool.arenaParagraphs > 0) Pool.free.push_back({0, Pool.arenaParagraphs});
}

Segment GetMem(std::uint32_t size, std::string_view place) {
  const std::uint64_t wanted = ParagraphsFor(size);
  const auto fit = std::find_if(Pool.free.begin(), Pool.free.end(),
                                [wanted](const FreeBlock& b) { return b.paragraphs >= wanted; });
  if (fit == Pool.free.end()) RunError(kErrorHeapOverflow, place);
  const auto block = static_cast<Segment>(kPoolSegment + fit->start);
  // Blocks are cut from the bottom of the free run, as the library's heap did.
  fit->start += static_cast<std::uint32_t>(wanted);
  fit->paragraphs -= static_cast<std::uint32_t>(wanted);
  if (fit->paragraphs == 0) Pool.free.erase(fit);
  return block;
}

void FreeMem(Segment block, std::uint32_t size) {
  const std::uint64_t count = ParagraphsFor(size);
  if (count == 0) return;
  if (block < kPoolSegment || block - kPoolSegment + count > Pool.arenaParagraphs) {
    RunError(kErrorInvalidPointer, "FreeMem");
  }
  const FreeBlock freed{static_cast<std::uint32_t>(block - kPoolSegment),
                        static_cast<std::uint32_t>(count)};
  auto next =
      std::lower_bound(Pool.free.begin(), Pool.free.end(), freed.start,
                       [](const FreeBlock& b, std::uint32_t start) { return b.start < start; });
  const bool overlapsNext = next != Pool.free.end() && freed.start + freed.paragraphs > next->start;
  const bool overlapsPrevious = next != Pool.free.begin() &&
                                std::prev(next)->start + std::prev(next)->paragraphs > freed.start;
  if (overlapsNext || overlapsPrevious) RunError(kErrorInvalidPointer, "FreeMem");

  auto merged = Pool.free.insert(next, freed);
  const auto following = std::next(merged);
  if (following != Pool.free.end() && merged->start + merged->paragraphs == following->start) {
    merged->paragraphs += following->paragraphs;
    merged = std::prev(Pool.free.erase(following));
  }
  if (merged != Pool.free.begin()) {
    const auto previous = std::prev(merged);
    if (previous->start + previous->paragraphs == merged->start) {
      previous->paragraphs += merged->paragraphs;
      Pool.free.erase(merged);
    }
  }
}

std::uint32_t MaxAvail() {
  std::uint32_t largest = 0;
  for (const FreeBlock& b : Pool.free) largest = std::max(largest, b.paragraphs);
  return largest * kParagraph;
}

std::uint32_t MemAvail() {
  std::uint32_t total = 0;
  for (const FreeBlock& b : Pool.free) total += b.paragraphs;
  return total * kParagraph;
}

}  // namespace platform
