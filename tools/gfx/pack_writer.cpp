#include "tools/gfx/pack_writer.h"

#include <stdexcept>

#include "tools/gfx/file_bytes.h"

namespace tools {
namespace {

constexpr std::size_t kMaxNameLength = 255;
constexpr std::size_t kMaxResourceBytes = 0xFFFF;  // the loader keeps 16 bits of a size

void CheckResource(const PackResource& resource) {
  const std::string& name = resource.name;
  if (name.empty() || name.size() > kMaxNameLength) {
    throw std::invalid_argument("pack: resource names have 1 to 255 characters: " + name);
  }
  for (const char c : name) {
    // Requests are upper-cased and compared exactly; a control character would
    // end the line early (CR) or the directory (Ctrl-Z).
    if ((c >= 'a' && c <= 'z') || static_cast<unsigned char>(c) < 32) {
      throw std::invalid_argument("pack: a resource name is upper case and printable: " + name);
    }
  }
  if (resource.bytes.size() > kMaxResourceBytes) {
    throw std::invalid_argument("pack: " + name + " is over 65535 bytes");
  }
}

}  // namespace

PackFiles BuildPack(std::span<const PackResource> resources) {
  PackFiles files;
  for (const PackResource& resource : resources) {
    CheckResource(resource);
    files.directory += resource.name + "\r\n" + std::to_string(files.data.size()) + "\r\n" +
                       std::to_string(resource.bytes.size()) + "\r\n";
    files.data.insert(files.data.end(), resource.bytes.begin(), resource.bytes.end());
  }
  return files;
}

void WritePack(const std::filesystem::path& folder, std::string_view packName,
               std::span<const PackResource> resources) {
  const PackFiles files = BuildPack(resources);
  const std::string stem(packName);
  WriteFileBytes(folder / (stem + ".DAT"), files.data);
  WriteFileText(folder / (stem + ".FAT"), files.directory);
}

}  // namespace tools
