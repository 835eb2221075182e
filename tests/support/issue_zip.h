// An issue folder packed as archive sites hand issues out: its files in one
// ZIP archive, below a folder of their own, names in lower case, deflated as
// later zippers do. Made with the project's ZIP writer; zlib deflates.
#pragma once

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/zlib_oracle.h"
#include "tools/zip/zip_writer.h"

namespace test_support {

inline constexpr std::uint16_t kMethodDeflated = 8;

// A member `name` holding `data` packed with `method` (0 to 6, or 8).
inline tools::ZipEntry PackedMember(std::string name, std::vector<std::uint8_t> data,
                                    std::uint16_t method = kMethodDeflated) {
  tools::ZipEntry entry{.name = std::move(name), .method = method, .pathName = true};
  if (method == kMethodDeflated) entry.rawData = RawDeflated(data);
  entry.data = std::move(data);
  return entry;
}

// Every file directly in `folder`, as members `prefix` + the name in lower
// case, packed with `method`.
inline std::vector<tools::ZipEntry> FolderMembers(const std::filesystem::path& folder,
                                                  const std::string& prefix,
                                                  std::uint16_t method = kMethodDeflated) {
  std::vector<tools::ZipEntry> entries;
  for (const auto& file : std::filesystem::directory_iterator(folder)) {
    if (!file.is_regular_file()) continue;
    std::string name = file.path().filename().string();
    std::transform(name.begin(), name.end(), name.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; });
    std::ifstream in(file.path(), std::ios::binary);
    entries.push_back(
        PackedMember(prefix + name, {std::istreambuf_iterator<char>(in), {}}, method));
  }
  std::sort(entries.begin(), entries.end(),
            [](const tools::ZipEntry& a, const tools::ZipEntry& b) { return a.name < b.name; });
  return entries;
}

// Writes the archive of FolderMembers to `archive`.
inline void ZipFolder(const std::filesystem::path& folder, const std::filesystem::path& archive,
                      const std::string& prefix = "issue/",
                      std::uint16_t method = kMethodDeflated) {
  const std::vector<std::uint8_t> bytes = tools::WriteZip(FolderMembers(folder, prefix, method));
  std::ofstream(archive, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

}  // namespace test_support
