// The 8086 core's speed in instructions per second, on loop-heavy code of the
// kind era programs spend their time in (the goal: 50 million a second
// natively, well past a 486). The core runs alone, without the PC's services.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "platform/cpu8086/cpu.h"

namespace {

using namespace cpu8086;

class NoDevices final : public Machine {
 public:
  std::uint8_t PortIn(std::uint16_t) override { return 0xFF; }
  void PortOut(std::uint16_t, std::uint8_t) override {}
  void Service(Cpu&, std::uint8_t) override {}
};

// At 1000:0100, for ever: a checksum loop over a 64 KB buffer (loads, adds,
// shifts, a conditional jump, LOOP) and a block fill with REP STOSW.
const std::vector<std::uint8_t> kLoop = {
    0xB8, 0x00, 0x20,  // outer: mov ax, 2000h
    0x8E, 0xD8,        //   mov ds, ax
    0x31, 0xF6,        //   xor si, si
    0xB9, 0x00, 0x40,  //   mov cx, 4000h
    0x31, 0xD2,        //   xor dx, dx
    0xAD,              // inner: lodsw
    0x01, 0xC2,        //   add dx, ax
    0xD1, 0xE2,        //   shl dx, 1
    0x73, 0x01,        //   jnc +1
    0x42,              //   inc dx
    0x89, 0x54, 0xFE,  //   mov [si-2], dx
    0xE2, 0xF3,        //   loop inner
    0x8E, 0xC0,        //   mov es, ax
    0x31, 0xFF,        //   xor di, di
    0xB9, 0x00, 0x01,  //   mov cx, 100h
    0xF3, 0xAB,        //   rep stosw
    0xEB, 0xDC,        //   jmp outer
};

void Cpu8086Loop(benchmark::State& state) {
  std::vector<std::uint8_t> memory(kMemorySize);
  for (std::size_t i = 0; i < kLoop.size(); ++i) memory[0x10100 + i] = kLoop[i];
  NoDevices devices;
  Cpu cpu(memory.data(), devices);
  cpu.r.segments = {0, 0x1000, 0x3000, 0};
  cpu.r.ip = 0x100;
  cpu.r.words[SP] = 0xFFFE;
  const std::uint64_t start = cpu.InstructionsExecuted();
  for (auto _ : state) {
    if (cpu.Run(1000000) != RunEnd::SliceDone) state.SkipWithError("the loop stopped");
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(cpu.InstructionsExecuted() - start));
  state.counters["instructions/s"] = benchmark::Counter(
      static_cast<double>(cpu.InstructionsExecuted() - start), benchmark::Counter::kIsRate);
}
BENCHMARK(Cpu8086Loop)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
