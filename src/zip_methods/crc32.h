// CRC-32 of member data as ZIP headers carry it.
#pragma once

#include <cstdint>
#include <span>

namespace zip_methods {

// `crc` is the CRC-32 of the bytes before `data`, so that a stream can be
// checked a piece at a time; 0 starts afresh.
uint32_t Crc32(std::span<const uint8_t> data, uint32_t crc = 0);

}  // namespace zip_methods
