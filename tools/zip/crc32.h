// CRC-32 of member data as ZIP headers carry it.
#pragma once

#include <cstdint>
#include <span>

namespace tools {

uint32_t Crc32(std::span<const uint8_t> data);

}  // namespace tools
