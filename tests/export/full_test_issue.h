// An issue with every row of the catalogue, made with the project's writers:
// small text members by every method and plain pictures, so that each test can
// damage one part and see the others come through.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tools/gfx/pack_writer.h"
#include "tools/zip/zip_writer.h"

namespace export_test {

struct TestIssue {
  std::vector<tools::ZipEntry> members;        // ART.ZIP, in this order
  std::vector<tools::PackResource> resources;  // GFX, in this order
};

// Row N's text: "row N, line k" for a few lines and the end mark.
std::string RowText(int row);

// Every text article as a member (methods 0 to 5 in turn), every picture, the
// title and closing pictures and palettes.
TestIssue FullTestIssue();

// The member or resource named `name` (as the catalogue spells it, upper-cased
// for the pack), or nothing.
tools::ZipEntry* FindMember(TestIssue& issue, const std::string& name);
tools::PackResource* FindResource(TestIssue& issue, const std::string& name);

// Writes ART.ZIP, GFX.DAT and GFX.FAT into `folder`, which is created.
void WriteTestIssue(const TestIssue& issue, const std::filesystem::path& folder);

}  // namespace export_test
