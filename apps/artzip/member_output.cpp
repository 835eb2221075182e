#include "apps/artzip/member_output.h"

#include <algorithm>

#include "zip_methods/crc32.h"

namespace artzip {

void MemberOutput::Take(std::span<const std::uint8_t> bytes) {
  bytes =
      bytes.first(static_cast<std::size_t>(std::min<std::uint64_t>(bytes.size(), limit_ - size_)));
  if (bytes.empty()) return;
  crc_ = zip_methods::Crc32(bytes, crc_);
  size_ += bytes.size();
  if (file_ != nullptr && std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size())
    writeFailed_ = true;
}

archive::OutputStream MemberOutput::SinkStream() {
  return {.take =
              [](void* self, std::span<const std::uint8_t> bytes) {
                static_cast<MemberOutput*>(self)->Take(bytes);
              },
          .context = this,
          .capacity = limit_};
}

}  // namespace artzip
