#include "zip_methods/inflate.h"

#include <zlib.h>

#include <algorithm>
#include <array>

namespace zip_methods {

namespace {

constexpr std::size_t kChunkSize = 16384;
constexpr int kRawDeflateWindowBits = -15;  // negative: no zlib header or trailer

}  // namespace

DecodeResult Inflate(std::uint64_t limit, const ReadCompressed& read, const WriteDecoded& write) {
  std::array<std::uint8_t, kChunkSize> input;
  std::array<std::uint8_t, kChunkSize> output;
  z_stream stream{};
  DecodeResult result;
  if (inflateInit2(&stream, kRawDeflateWindowBits) != Z_OK) {
    result.damage = "zlib cannot start";
    return result;
  }
  int status = Z_OK;
  while (status == Z_OK && result.written < limit) {
    if (stream.avail_in == 0) {
      stream.next_in = input.data();
      stream.avail_in = static_cast<uInt>(read(input));
      if (stream.avail_in == 0) break;  // the data ends before the deflated stream does
    }
    stream.next_out = output.data();
    stream.avail_out = static_cast<uInt>(output.size());
    status = inflate(&stream, Z_NO_FLUSH);
    const std::size_t produced = output.size() - stream.avail_out;
    const std::size_t kept =
        static_cast<std::size_t>(std::min<std::uint64_t>(produced, limit - result.written));
    if (kept > 0) write({output.data(), kept});
    result.written += kept;
    if (status == Z_BUF_ERROR) status = Z_OK;  // no progress possible without more input
  }
  if (status != Z_OK && status != Z_STREAM_END) {
    result.damage = std::string("deflated data damaged (") +
                    (stream.msg != nullptr ? stream.msg : "zlib error") + ")";
  }
  result.unusedBytes = stream.avail_in;
  inflateEnd(&stream);
  return result;
}

}  // namespace zip_methods
