// zlib as the other side of our own Inflate: raw Deflate data written by it,
// as a ZIP member holds it (no zlib header or trailer), and its reading of a
// stream. Tests, fuzz targets and benchmarks link zlib for this alone.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <span>
#include <vector>

namespace test_support {

// `data` deflated at `level` (0 keeps the bytes in stored blocks, five bytes
// of header a block). zlib fails here only without memory: that ends the run.
inline std::vector<std::uint8_t> RawDeflated(std::span<const std::uint8_t> data,
                                             int level = Z_BEST_COMPRESSION,
                                             int strategy = Z_DEFAULT_STRATEGY) {
  z_stream stream{};
  if (deflateInit2(&stream, level, Z_DEFLATED, -15, 8, strategy) != Z_OK) std::abort();
  std::vector<std::uint8_t> out(deflateBound(&stream, static_cast<uLong>(data.size())));
  stream.next_in = const_cast<Bytef*>(data.data());
  stream.avail_in = static_cast<uInt>(data.size());
  stream.next_out = out.data();
  stream.avail_out = static_cast<uInt>(out.size());
  if (deflate(&stream, Z_FINISH) != Z_STREAM_END) std::abort();
  out.resize(stream.total_out);
  deflateEnd(&stream);
  return out;
}

// zlib's reading of `packed`: the output when it is a whole stream of at most
// `most` bytes; nothing when zlib finds it damaged, cut short or longer.
inline std::optional<std::vector<std::uint8_t>> ZlibInflated(std::span<const std::uint8_t> packed,
                                                             std::size_t most) {
  z_stream stream{};
  if (inflateInit2(&stream, -15) != Z_OK) return std::nullopt;
  std::vector<std::uint8_t> out(most + 1);
  stream.next_in = const_cast<Bytef*>(packed.data());
  stream.avail_in = static_cast<uInt>(packed.size());
  stream.next_out = out.data();
  stream.avail_out = static_cast<uInt>(out.size());
  const int status = inflate(&stream, Z_FINISH);
  out.resize(stream.total_out);
  inflateEnd(&stream);
  if (status != Z_STREAM_END || out.size() > most) return std::nullopt;
  return out;
}

}  // namespace test_support
