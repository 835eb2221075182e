// Decoding speed of the archive extraction: one member of varied text, shrunk
// or reduced with each factor, extracted by ExtractMembers from a file in a
// temporary directory into memory.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "archive/zip_walker.h"
#include "bench/bench_text.h"
#include "tests/support/fake_host.h"
#include "tools/zip/zip_writer.h"

namespace {

constexpr std::size_t kTextSize = 4 * 1024 * 1024;

void WriteArchive(const std::string& name, std::uint16_t method, const std::vector<std::uint8_t>& text) {
  const std::vector<std::uint8_t> archive = tools::WriteZip({{.name = "BENCH.TXT", .data = text, .method = method}});
  std::ofstream file(name, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(archive.data()), static_cast<std::streamsize>(archive.size()));
}

void Extract(benchmark::State& state, std::uint16_t method) {
  std::string name = "M0.ZIP";
  name[1] = static_cast<char>('0' + method);
  const std::vector<std::uint8_t> text = bench::VariedText(kTextSize);
  WriteArchive(name, method, text);
  std::vector<std::uint8_t> destination(text.size());
  for (auto _ : state) {
    fake_host::Reset();
    archive::ExtractMembers(name, "BENCH.TXT", destination);
    benchmark::DoNotOptimize(destination.data());
  }
  if (destination != text) state.SkipWithError("the member did not come back unchanged");
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void Unshrink(benchmark::State& state) { Extract(state, 1); }
void Unreduce(benchmark::State& state) { Extract(state, static_cast<std::uint16_t>(state.range(0) + 1)); }
void Stored(benchmark::State& state) { Extract(state, 0); }

BENCHMARK(Unshrink)->Unit(benchmark::kMillisecond);
BENCHMARK(Unreduce)->DenseRange(1, 4)->ArgName("factor")->Unit(benchmark::kMillisecond);
BENCHMARK(Stored)->Unit(benchmark::kMillisecond);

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
