#include "archive/output_sink.h"

#include <algorithm>
#include <cstring>

#include "platform/memory_pool.h"

namespace archive {

OutputSinkState OutputSink;

namespace {

// The room the destination has behind the flushed bytes decides how much the
// buffer may gather before it goes out.
void MeasureRoom() {
  OutputSinkState& s = OutputSink;
  const std::uint64_t size = s.stream.take != nullptr ? s.stream.capacity : s.destination.size();
  const std::uint64_t room = size - s.writePosition;
  s.flushAfter = static_cast<std::uint16_t>(std::min<std::uint64_t>(room, kOutputBufferSize));
  s.destinationFull = room == 0;
}

}  // namespace

void TakeOutputBuffer(std::string_view place) {
  OutputSink.outputBuffer = platform::GetMem(kOutputBufferSize, place);
  OutputSink.outputBytes = &platform::Byte(OutputSink.outputBuffer, 0);
}

void GiveBackOutputBuffer() {
  platform::FreeMem(OutputSink.outputBuffer, kOutputBufferSize);
  OutputSink.outputBytes = nullptr;
}

void SetDestination(std::span<std::uint8_t> destination) {
  OutputSink.destination = destination;
  OutputSink.stream = {};
  OutputSink.writePosition = 0;
  MeasureRoom();
}

void SetDestination(const OutputStream& stream) {
  OutputSink.destination = {};
  OutputSink.stream = stream;
  OutputSink.writePosition = 0;
  MeasureRoom();
}

void StartOutput() {
  OutputSink.outputPos = 1;
  OutputSink.outputCount = 0;
  MeasureRoom();
}

void FlushOutput() {
  OutputSinkState& s = OutputSink;
  if (s.outputPos <= 1) return;
  const std::size_t count = s.outputPos - 1u;
  if (s.stream.take != nullptr) {
    s.stream.take(s.stream.context, {s.outputBytes, count});
  } else {
    std::memcpy(s.destination.data() + s.writePosition, s.outputBytes, count);
  }
  s.writePosition += count;
  s.outputPos = 1;
  MeasureRoom();
}

}  // namespace archive
