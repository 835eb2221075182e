// The archive's output: decoded bytes gather in a 16384-byte buffer from the
// memory pool and go out a buffer load at a time to consecutive bytes of the
// caller's destination. The destination comes with its size, and the sink stops
// at its end: bytes that no longer fit are dropped, and the decoders, seeing
// `destinationFull`, stop their member. Tools may give a stream instead, which
// takes each buffer load as it goes out, so that a member of any size passes
// through the buffer's memory alone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "platform/memory.h"

namespace archive {

inline constexpr std::uint16_t kOutputBufferSize = 16384;

// A destination that takes the flushed bytes as they go out instead of holding
// them: `take` gets each load, and the sink stops after `capacity` bytes as it
// stops at the end of a span.
struct OutputStream {
  void (*take)(void* context, std::span<const std::uint8_t> bytes) = nullptr;
  void* context = nullptr;
  std::uint64_t capacity = 0;
};

struct OutputSinkState {
  platform::Segment outputBuffer = 0;
  std::uint8_t* outputBytes = nullptr;  // the buffer in Ram, held while it is taken
  std::uint16_t outputPos = 1;          // 1-based: 1 is empty
  // The buffer goes out once outputPos passes this: the buffer's size, or less
  // when the destination has less room left.
  std::uint16_t flushAfter = kOutputBufferSize;
  std::uint32_t outputCount = 0;  // bytes produced for the current member
  std::span<std::uint8_t> destination;
  std::size_t writePosition = 0;  // index into destination of the next flushed byte
  bool destinationFull = false;
  OutputStream stream;  // used instead of `destination` while its `take` is set
};

extern OutputSinkState OutputSink;

void TakeOutputBuffer(std::string_view place);
void GiveBackOutputBuffer();

// Where the flushed bytes go, from its first byte on.
void SetDestination(std::span<std::uint8_t> destination);
// Where the flushed bytes go for tools: `stream`, from the member's first byte on.
void SetDestination(const OutputStream& stream);

// Empties the buffer and zeroes the member's output count.
void StartOutput();
void FlushOutput();

inline void WriteOutput(std::uint8_t byte) {
  OutputSinkState& s = OutputSink;
  if (s.destinationFull) return;
  s.outputBytes[s.outputPos - 1] = byte;
  ++s.outputPos;
  ++s.outputCount;
  if (s.outputPos > s.flushAfter) FlushOutput();
}

// A decoder that knows how many bytes it is about to write may put them
// straight into the buffer: ReserveOutput gives where they go, or nullptr when
// they must go through WriteOutput one by one (the destination is full, or the
// buffer goes out before their end); CommitOutput then counts them and flushes
// where WriteOutput would have.
inline std::uint8_t* ReserveOutput(std::size_t count) {
  OutputSinkState& s = OutputSink;
  const std::size_t waiting = s.outputPos - 1u;
  if (s.destinationFull || waiting + count > s.flushAfter) return nullptr;
  return s.outputBytes + waiting;
}

inline void CommitOutput(std::size_t count) {
  OutputSinkState& s = OutputSink;
  s.outputPos = static_cast<std::uint16_t>(s.outputPos + count);
  s.outputCount += static_cast<std::uint32_t>(count);
  if (s.outputPos > s.flushAfter) FlushOutput();
}

}  // namespace archive
