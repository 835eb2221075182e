// artzip's Implode decoder over any bytes, and the writer's encoder against it
// (see implode_fuzz_input.h): decoded output never passes the stated size, and
// whatever the encoder packs comes back unchanged.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "fuzz/implode_fuzz_input.h"
#include "tools/zip/implode_encoder.h"
#include "zip_methods/explode.h"

namespace {

using zip_methods::DecodeResult;

DecodeResult Explode(std::uint8_t flags, std::uint64_t size, std::span<const std::uint8_t> packed,
                     std::vector<std::uint8_t>* output) {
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
  const DecodeResult result =
      zip_methods::Explode(zip_methods::ImplodeSettingsFromFlags(flags), size, read, write);
  if (written != result.written || written > size || result.unusedBytes > packed.size())
    std::abort();
  return result;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::uint8_t flags = data[0] & implode_fuzz::kFlagBits;
  if (data[0] & implode_fuzz::kRoundTrip) {
    const std::vector<std::uint8_t> original(data + 1, data + size);
    const std::vector<std::uint8_t> packed =
        tools::Implode(original, tools::ImplodeOptionsFromFlags(flags));
    std::vector<std::uint8_t> unpacked;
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
