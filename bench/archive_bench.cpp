// Decoding speed of the archive extraction: one member of varied text, shrunk
// or reduced with each factor, and a flood of partial clears, extracted by
// ExtractMembers from a file in a temporary directory into memory.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "archive/zip_walker.h"
#include "bench/bench_inputs.h"
#include "tests/support/fake_host.h"
#include "tools/zip/zip_writer.h"

namespace {

constexpr std::size_t kTextSize = 4 * 1024 * 1024;

void WriteArchive(const std::string& name, const tools::ZipEntry& entry) {
  const std::vector<std::uint8_t> archive = tools::WriteZip({entry});
  std::ofstream file(name, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(archive.data()),
             static_cast<std::streamsize>(archive.size()));
}

// Times ExtractMembers on an archive holding `entry` alone, into a destination
// of the member's size or of the reader's article buffer, whichever is larger.
void Extract(benchmark::State& state, const tools::ZipEntry& entry) {
  constexpr std::size_t kArticleBufferSize = 16002;
  const std::string name = "BENCH.ZIP";
  WriteArchive(name, entry);
  std::vector<std::uint8_t> destination(std::max(entry.data.size(), kArticleBufferSize));
  for (auto _ : state) {
    fake_host::Reset();
    archive::ExtractMembers(name, entry.name, destination);
    benchmark::DoNotOptimize(destination.data());
  }
  if (!std::equal(entry.data.begin(), entry.data.end(), destination.begin()))
    state.SkipWithError("the member did not come back unchanged");
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * entry.data.size()));
}

void ExtractText(benchmark::State& state, std::uint16_t method) {
  Extract(state, {.name = "BENCH.TXT", .data = bench::VariedText(kTextSize), .method = method});
}

void Unshrink(benchmark::State& state) { ExtractText(state, 1); }
void Unreduce(benchmark::State& state) {
  ExtractText(state, static_cast<std::uint16_t>(state.range(0) + 1));
}
void Stored(benchmark::State& state) { ExtractText(state, 0); }
// 1 MiB of shrunk data that is only partial clears, with or without a literal
// before each; the bytes per second count the few output bytes.
void ClearFlood(benchmark::State& state) {
  Extract(state, bench::ClearFloodMember("FLOOD.TXT", 1024 * 1024, state.range(0) != 0));
}

BENCHMARK(Unshrink)->Unit(benchmark::kMillisecond);
BENCHMARK(Unreduce)->DenseRange(1, 4)->ArgName("factor")->Unit(benchmark::kMillisecond);
BENCHMARK(Stored)->Unit(benchmark::kMillisecond);
BENCHMARK(ClearFlood)->DenseRange(0, 1)->ArgName("literals")->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  std::string directory = "/tmp/quintaro_archive_bench_XXXXXX";
  if (mkdtemp(directory.data()) == nullptr || chdir(directory.c_str()) != 0) return 1;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::filesystem::remove_all(directory);
  return 0;
}
