#include "tests/issue/built_issue.h"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>

#include "tests/support/test_files.h"
#include "tools/gfx/file_bytes.h"
#include "tools/issue/issue_builder.h"

namespace issue_test {

std::filesystem::path SourceFolder() { return QUINTARO_ISSUE_SOURCE; }

namespace {

// Built when the first test asks, removed when the test program ends; the tests
// only read what is built.
std::optional<test_support::TempFolder> builtFolder;

}  // namespace

const std::filesystem::path& BuiltIssue() {
  if (!builtFolder) {
    builtFolder.emplace("quintaro-issue-built");
    tools::issue::BuildIssue({.folder = SourceFolder()}, builtFolder->path());
  }
  return builtFolder->path();
}

std::vector<PackEntry> ReadPack(const std::filesystem::path& folder) {
  const std::vector<std::uint8_t> data = tools::ReadFileBytes(folder / "GFX.DAT");
  const std::vector<std::uint8_t> fat = tools::ReadFileBytes(folder / "GFX.FAT");
  std::istringstream lines(std::string(fat.begin(), fat.end()));
  std::vector<PackEntry> pack;
  std::string name, offset, size;
  while (std::getline(lines, name) && std::getline(lines, offset) && std::getline(lines, size)) {
    for (std::string* line : {&name, &offset, &size}) {
      EXPECT_TRUE(!line->empty() && line->back() == '\r') << "lines end with CR LF: " << *line;
      if (!line->empty()) line->pop_back();
    }
    const std::size_t start = std::stoul(offset), count = std::stoul(size);
    EXPECT_LE(start + count, data.size()) << name;
    if (start + count > data.size()) continue;
    pack.push_back({name, {data.begin() + start, data.begin() + start + count}});
  }
  return pack;
}

std::vector<std::uint8_t> Resource(const std::vector<PackEntry>& pack, const std::string& name) {
  for (const PackEntry& entry : pack) {
    if (entry.name == name) return entry.bytes;
  }
  ADD_FAILURE() << name << " is not in the pack";
  return {};
}

namespace {

int WordAt(const std::vector<std::uint8_t>& bytes, std::size_t at) {
  return bytes[at] | bytes[at + 1] << 8;
}

}  // namespace

Sprite ReadSprite(const std::vector<std::uint8_t>& bank, int k) {
  const std::size_t entry = 8 + 8 * std::size_t(k);
  if (entry + 8 > bank.size()) {
    ADD_FAILURE() << "sprite " << k << " has no entry";
    return {};
  }
  Sprite sprite{WordAt(bank, entry), WordAt(bank, entry + 2), WordAt(bank, entry + 4), {}};
  const std::size_t data = WordAt(bank, entry + 6),
                    count = std::size_t(sprite.width) * sprite.height;
  if (data + count > bank.size()) {
    ADD_FAILURE() << "sprite " << k << " has pixels outside the bank";
    return {};
  }
  sprite.pixels.assign(bank.begin() + data, bank.begin() + data + count);
  return sprite;
}

std::vector<Member> ReadMembers(const std::vector<std::uint8_t>& archive) {
  std::vector<Member> members;
  std::size_t at = 0;
  while (at + 30 <= archive.size() && WordAt(archive, at) == 0x4B50 &&
         WordAt(archive, at + 2) == 0x0403) {
    const std::size_t packed = WordAt(archive, at + 18) | std::size_t(WordAt(archive, at + 20))
                                                              << 16;
    const std::size_t nameLength = WordAt(archive, at + 26), extraLength = WordAt(archive, at + 28);
    members.push_back(
        {std::string(archive.begin() + at + 30, archive.begin() + at + 30 + nameLength),
         static_cast<std::uint16_t>(WordAt(archive, at + 8))});
    at += 30 + nameLength + extraLength + packed;
  }
  return members;
}

}  // namespace issue_test
