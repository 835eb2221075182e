// The fingerprint of a frame that end-to-end goldens compare: FNV-1a (64 bits)
// over the display memory the current mode shows, then the 768 colour register
// bytes. In graphics mode that is the 64000 pixel bytes at A000:0000; in text
// mode, where those bytes are not shown, the 4000 cell bytes at B800:0000.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace host {

inline constexpr std::uint64_t kFnvOffsetBasis = 0xcbf29ce484222325ull;

// Continues an FNV-1a 64 hash over more bytes.
std::uint64_t Fnv1a64(std::span<const std::uint8_t> bytes, std::uint64_t hash = kFnvOffsetBasis);

// 16 lower-case hexadecimal digits.
std::string HashText(std::uint64_t hash);

// The hash of the display as it is now.
std::uint64_t CurrentFrameHash();

}  // namespace host
