// artzip's Implode and Deflate decoders over any bytes, and an encoder against
// each (see implode_fuzz_input.h): decoded output never passes the stated
// size or limit, whatever the writer implodes or zlib deflates comes back
// unchanged, and on any bytes Inflate agrees with zlib on whether they are a
// good stream and what it holds.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "fuzz/implode_fuzz_input.h"
#include "tests/support/zlib_oracle.h"
#include "tools/zip/implode_encoder.h"
#include "zip_methods/explode.h"
#include "zip_methods/inflate.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using zip_methods::DecodeResult;

// Runs `decode` on `packed`, checking what every decoder promises; the output
// goes to `output` unless that is null.
template <typename Decode>
DecodeResult Decoded(std::uint64_t most, std::span<const std::uint8_t> packed, Bytes* output,
                     Decode decode) {
  std::size_t next = 0;
  const auto read = [&](std::span<std::uint8_t> area) {
    const std::size_t count = std::min(area.size(), packed.size() - next);
    std::copy_n(packed.begin() + static_cast<std::ptrdiff_t>(next), count, area.begin());
    next += count;
    return count;
  };
  std::uint64_t written = 0;
  const auto write = [&](std::span<const std::uint8_t> bytes) {
    written += bytes.size();
    if (output != nullptr) output->insert(output->end(), bytes.begin(), bytes.end());
  };
  const DecodeResult result = decode(read, write);
  if (written != result.written || written > most || result.unusedBytes > packed.size())
    std::abort();
  return result;
}

DecodeResult Explode(std::uint8_t flags, std::uint64_t size, std::span<const std::uint8_t> packed,
                     Bytes* output) {
  return Decoded(size, packed, output, [&](const auto& read, const auto& write) {
    return zip_methods::Explode(zip_methods::ImplodeSettingsFromFlags(flags), size, read, write);
  });
}

DecodeResult Inflate(std::uint64_t limit, std::span<const std::uint8_t> packed, Bytes* output) {
  return Decoded(limit, packed, output, [&](const auto& read, const auto& write) {
    return zip_methods::Inflate(limit, read, write);
  });
}

int TryDeflate(std::uint8_t mode, std::span<const std::uint8_t> rest) {
  if (mode & implode_fuzz::kRoundTrip) {
    const Bytes original(rest.begin(), rest.end());
    const Bytes packed =
        test_support::RawDeflated(original, (mode >> implode_fuzz::kLevelShift) % 10);
    Bytes unpacked;
    const DecodeResult result = Inflate(original.size() + 1, packed, &unpacked);
    if (unpacked != original || !result.damage.empty() || result.unusedBytes != 0) std::abort();
    return 0;
  }
  if (rest.size() < implode_fuzz::kDecodeHeader - 1) return 0;
  const std::uint64_t limit = rest[0] | rest[1] << 8 | std::uint64_t{rest[2]} << 16;
  const std::span<const std::uint8_t> packed = rest.subspan(implode_fuzz::kDecodeHeader - 1);
  Bytes ours;
  const DecodeResult result = Inflate(limit, packed, &ours);
  const auto zlib = test_support::ZlibInflated(packed, static_cast<std::size_t>(limit));
  const bool zlibGood = zlib.has_value();
  if (zlibGood && (!result.damage.empty() || ours != *zlib)) std::abort();
  // A stream Inflate reads to its end is one zlib reads too; one cut by the
  // limit may go on past it.
  if (result.damage.empty() && ours.size() < limit && !zlibGood) std::abort();
  return 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  if (data[0] & implode_fuzz::kDeflate) return TryDeflate(data[0], {data + 1, size - 1});
  const std::uint8_t flags = data[0] & implode_fuzz::kFlagBits;
  if (data[0] & implode_fuzz::kRoundTrip) {
    const Bytes original(data + 1, data + size);
    const Bytes packed = tools::Implode(original, tools::ImplodeOptionsFromFlags(flags));
    Bytes unpacked;
    const DecodeResult result = Explode(flags, original.size(), packed, &unpacked);
    if (unpacked != original || !result.damage.empty() || result.unusedBytes != 0) std::abort();
    return 0;
  }
  if (size < implode_fuzz::kDecodeHeader) return 0;
  const std::uint64_t stated = data[1] | data[2] << 8 | std::uint64_t{data[3]} << 16;
  Explode(flags, stated, {data + implode_fuzz::kDecodeHeader, size - implode_fuzz::kDecodeHeader},
          nullptr);
  return 0;
}
