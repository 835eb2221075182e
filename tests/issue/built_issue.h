// The sample issue built from issue/ by the tests, once per test program, and
// readers for what is in it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tools/issue/catalogue_file.h"

namespace issue_test {

std::filesystem::path SourceFolder();

// Built on first use into the test's temporary folder.
const std::filesystem::path& BuiltIssue();

// GFX.DAT cut into its resources as GFX.FAT lists them, in order.
struct PackEntry {
  std::string name;
  std::vector<std::uint8_t> bytes;
};
std::vector<PackEntry> ReadPack(const std::filesystem::path& folder);
std::vector<std::uint8_t> Resource(const std::vector<PackEntry>& pack, const std::string& name);

struct Sprite {
  int width = 0;
  int height = 0;
  int rowSkip = 0;
  std::vector<std::uint8_t> pixels;
  std::uint8_t At(int x, int y) const { return pixels[std::size_t(y) * width + x]; }
};
// Sprite k of a bank; fails the test when its entry or pixels lie outside.
Sprite ReadSprite(const std::vector<std::uint8_t>& bank, int k);

// Name and method of each member, from the local headers.
struct Member {
  std::string name;
  std::uint16_t method;
};
std::vector<Member> ReadMembers(const std::vector<std::uint8_t>& archive);

}  // namespace issue_test
