// Writes the end-to-end tests' small issue into a folder, for the browser test
// to hand to the page as the person's own files, and, given archives' names
// too, the same issue as archive sites hand it out (one folder, names in lower
// case, deflated), the same packed with the DOS era's methods in turn (shrunk,
// reduced, imploded), and that one with GFX.FAT's shrunk data ending on a bad
// escape: make_test_issue FOLDER [ARCHIVE [OLD_ARCHIVE DAMAGED_ARCHIVE]].
#include <cstdio>
#include <exception>
#include <fstream>
#include <string>
#include <vector>

#include "tests/e2e/test_issue.h"
#include "tests/support/issue_zip.h"
#include "tools/zip/shrink_encoder.h"

namespace {

void WriteArchive(const char* path, const std::vector<tools::ZipEntry>& members) {
  const std::vector<std::uint8_t> bytes = tools::WriteZip(members);
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 && argc != 3 && argc != 5) {
    std::fputs("usage: make_test_issue FOLDER [ARCHIVE [OLD_ARCHIVE DAMAGED_ARCHIVE]]\n", stderr);
    return 2;
  }
  try {
    e2e::BuildTestIssue(argv[1]);
    if (argc >= 3) test_support::ZipFolder(argv[1], argv[2], "mag/");
    if (argc == 5) {
      std::vector<tools::ZipEntry> members = test_support::FolderMembers(argv[1], "old/", 0);
      constexpr std::uint16_t kOldMethods[] = {1, 3, 6};  // shrunk, reduced, imploded
      for (std::size_t i = 0; i < members.size(); ++i) members[i].method = kOldMethods[i % 3];
      WriteArchive(argv[3], members);
      for (tools::ZipEntry& member : members) {
        if (member.name != "old/gfx.fat") continue;
        // 256 followed by 7: an escape the reader's unshrink ends the program on.
        const std::vector<std::uint16_t> codes = {'Q', 256, 7};
        member.method = 1;
        member.rawData = tools::ShrunkCodes(codes);
      }
      WriteArchive(argv[4], members);
    }
  } catch (const std::exception& error) {
    std::fprintf(stderr, "make_test_issue: %s\n", error.what());
    return 1;
  }
  return 0;
}
