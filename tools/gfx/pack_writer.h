// Builds a resource pack: NAME.DAT with the resources back to back and NAME.FAT,
// its text directory of three CR LF lines per resource (name, offset, size).
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tools {

struct PackResource {
  std::string name;
  std::vector<std::uint8_t> bytes;
};

struct PackFiles {
  std::vector<std::uint8_t> data;  // the .DAT file
  std::string directory;           // the .FAT file
};

// Resources keep their order. Throws std::invalid_argument for a name the
// loader could never find (empty, longer than 255, lower case, containing a
// control character) or a resource over 65535 bytes.
PackFiles BuildPack(std::span<const PackResource> resources);

// Writes `folder`/`packName`.DAT and .FAT.
void WritePack(const std::filesystem::path& folder, std::string_view packName,
               std::span<const PackResource> resources);

}  // namespace tools
