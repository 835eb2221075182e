// Inflate against zlib on the sample issue's deflated archive: each of the
// issue's files deflated at zlib's best level, as archive sites pack issues,
// and unpacked by the reader's own Inflate or by zlib, a member at a time
// through the same 16 KB reads.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "tests/support/zlib_oracle.h"
#include "zip_methods/inflate.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

struct Member {
  Bytes data;
  Bytes packed;
};

const std::vector<Member>& SampleIssue() {
  static const std::vector<Member> members = [] {
    std::vector<Member> read;
    for (const auto& file : std::filesystem::directory_iterator(QUINTARO_SAMPLE_ISSUE)) {
      if (!file.is_regular_file()) continue;
      std::ifstream in(file.path(), std::ios::binary);
      Bytes data{std::istreambuf_iterator<char>(in), {}};
      Bytes packed = test_support::RawDeflated(data);
      read.push_back({std::move(data), std::move(packed)});
    }
    return read;
  }();
  return members;
}

std::int64_t IssueBytes() {
  std::int64_t total = 0;
  for (const Member& member : SampleIssue()) total += static_cast<std::int64_t>(member.data.size());
  return total;
}

constexpr std::size_t kReadSize = 16384;

void OwnInflate(benchmark::State& state) {
  Bytes out;
  for (auto _ : state) {
    for (const Member& member : SampleIssue()) {
      out.clear();
      std::size_t next = 0;
      const auto read = [&](std::span<std::uint8_t> area) {
        const std::size_t count = std::min({area.size(), member.packed.size() - next, kReadSize});
        std::copy_n(member.packed.begin() + static_cast<std::ptrdiff_t>(next), count, area.begin());
        next += count;
        return count;
      };
      const auto write = [&out](std::span<const std::uint8_t> bytes) {
        out.insert(out.end(), bytes.begin(), bytes.end());
      };
      zip_methods::Inflate(member.data.size() + 1, read, write);
      if (out != member.data) state.SkipWithError("Inflate gave other bytes");
    }
  }
  state.SetBytesProcessed(state.iterations() * IssueBytes());
}

void ZlibInflate(benchmark::State& state) {
  Bytes out;
  std::array<std::uint8_t, kReadSize> chunk;
  for (auto _ : state) {
    for (const Member& member : SampleIssue()) {
      out.clear();
      z_stream stream{};
      inflateInit2(&stream, -15);
      std::size_t next = 0;
      int status = Z_OK;
      while (status == Z_OK) {
        if (stream.avail_in == 0) {
          const std::size_t count = std::min(member.packed.size() - next, kReadSize);
          stream.next_in = const_cast<Bytef*>(member.packed.data() + next);
          stream.avail_in = static_cast<uInt>(count);
          next += count;
        }
        stream.next_out = chunk.data();
        stream.avail_out = static_cast<uInt>(chunk.size());
        status = inflate(&stream, Z_NO_FLUSH);
        out.insert(out.end(), chunk.begin(), chunk.end() - stream.avail_out);
      }
      inflateEnd(&stream);
      if (out != member.data) state.SkipWithError("zlib gave other bytes");
    }
  }
  state.SetBytesProcessed(state.iterations() * IssueBytes());
}

BENCHMARK(OwnInflate)->Unit(benchmark::kMillisecond);
BENCHMARK(ZlibInflate)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
