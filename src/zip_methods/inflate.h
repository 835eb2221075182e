// Method 8 (deflated), through zlib's raw inflate.
#pragma once

#include <cstdint>

#include "zip_methods/member_codec.h"

namespace zip_methods {

// Decodes up to the end of the deflated data, but hands on at most `limit`
// bytes: what would follow is not decoded at all.
DecodeResult Inflate(std::uint64_t limit, const ReadCompressed& read, const WriteDecoded& write);

}  // namespace zip_methods
