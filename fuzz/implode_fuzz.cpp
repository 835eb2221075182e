// artzip's Implode and Deflate decoders over any bytes, and an encoder against
// each (see implode_fuzz_input.h): decoded output never passes the stated
// size or limit, whatever the writer implodes or zlib deflates comes back
// unchanged, and on any bytes Inflate agrees with zlib on whether they are a
// good stream and what it holds.
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "fuzz/implode_fuzz_input.h"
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

// zlib as the oracle: the bytes of `packed` when it is a whole stream that
// unpacks to at most `limit` bytes.
bool ZlibInflate(std::span<const std::uint8_t> packed, std::size_t limit, Bytes& out) {
  z_stream stream{};
  if (inflateInit2(&stream, -15) != Z_OK) return false;
  out.resize(limit + 1);
  stream.next_in = const_cast<Bytef*>(packed.data());
  stream.avail_in = static_cast<uInt>(packed.size());
  stream.next_out = out.data();
  stream.avail_out = static_cast<uInt>(out.size());
  const int status = inflate(&stream, Z_FINISH);
  out.resize(stream.total_out);
  inflateEnd(&stream);
  return status == Z_STREAM_END && out.size() <= limit;
}

Bytes ZlibDeflate(const Bytes& data, int level) {
  z_stream stream{};
  if (deflateInit2(&stream, level, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) std::abort();
  Bytes out(deflateBound(&stream, static_cast<uLong>(data.size())));
  stream.next_in = const_cast<Bytef*>(data.data());
  stream.avail_in = static_cast<uInt>(data.size());
  stream.next_out = out.data();
  stream.avail_out = static_cast<uInt>(out.size());
  if (deflate(&stream, Z_FINISH) != Z_STREAM_END) std::abort();
  out.resize(stream.total_out);
  deflateEnd(&stream);
  return out;
}

int TryDeflate(std::uint8_t mode, std::span<const std::uint8_t> rest) {
  if (mode & implode_fuzz::kRoundTrip) {
    const Bytes original(rest.begin(), rest.end());
    const Bytes packed = ZlibDeflate(original, (mode >> implode_fuzz::kLevelShift) % 10);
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
  Bytes zlib;
  const bool zlibGood = ZlibInflate(packed, static_cast<std::size_t>(limit), zlib);
  if (zlibGood && (!result.damage.empty() || ours != zlib)) std::abort();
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
