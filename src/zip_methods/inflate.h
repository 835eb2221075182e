// Method 8 (deflated), RFC 1951: stored blocks, and blocks coded with the
// fixed or their own Huffman codes, over a 32 KB window.
#pragma once

#include <cstdint>

#include "zip_methods/member_codec.h"

namespace zip_methods {

// Decodes up to the end of the deflated data, but hands on at most `limit`
// bytes: what would follow is not decoded at all. Damage (a reserved block
// type, a stored length that does not match its complement, code lengths that
// over-subscribe the code space or leave part of it unused, a symbol or
// distance out of range, data that ends before the last block) stops it, with
// the reason in `damage`.
DecodeResult Inflate(std::uint64_t limit, const ReadCompressed& read, const WriteDecoded& write);

}  // namespace zip_methods
