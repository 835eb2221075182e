#include "tests/export/full_test_issue.h"

#include "shell/catalogue.h"
#include "tests/e2e/test_issue.h"
#include "tools/gfx/file_bytes.h"
#include "tools/gfx/picture_writer.h"

namespace export_test {

namespace {

tools::ColourTable Ramp(int seed) {
  tools::ColourTable palette{};
  for (int i = 0; i < 768; ++i) palette[i] = static_cast<std::uint8_t>((i * seed / 7) & 63);
  return palette;
}

std::string UpperCase(std::string name) {
  for (char& c : name) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return name;
}

}  // namespace

std::string RowText(int row) {
  std::string text;
  for (int line = 1; line <= 3 + row % 4; ++line) {
    text += "row " + std::to_string(row) + ", line " + std::to_string(line) + "\r\n";
  }
  return text + "|";
}

TestIssue FullTestIssue() {
  TestIssue issue;
  issue.resources = {
      {"MAIN.VGA", tools::BuildPicture(e2e::Pixels(1), Ramp(1))},
      {"SITES.VGA", tools::BuildPicture(e2e::Pixels(2), Ramp(0))},
      {"SITES.PAL", tools::BuildPalette(Ramp(2))},
  };
  for (int row = 1; row <= shell::kArticleCount; ++row) {
    const shell::ArticleEntry& entry = shell::ArticleCatalogue[row];
    const std::string name(entry.FileName.view());
    if (shell::IsPictureArticle(entry)) {
      issue.resources.push_back(
          {UpperCase(name), tools::BuildPicture(e2e::Pixels(row), Ramp(row))});
    } else {
      const std::string text = RowText(row);
      issue.members.push_back(
          {UpperCase(name), {text.begin(), text.end()}, static_cast<std::uint16_t>(row % 6)});
    }
  }
  return issue;
}

tools::ZipEntry* FindMember(TestIssue& issue, const std::string& name) {
  for (tools::ZipEntry& member : issue.members) {
    if (member.name == UpperCase(name)) return &member;
  }
  return nullptr;
}

tools::PackResource* FindResource(TestIssue& issue, const std::string& name) {
  for (tools::PackResource& resource : issue.resources) {
    if (resource.name == UpperCase(name)) return &resource;
  }
  return nullptr;
}

void WriteTestIssue(const TestIssue& issue, const std::filesystem::path& folder) {
  std::filesystem::create_directories(folder);
  tools::WritePack(folder, "GFX", issue.resources);
  tools::WriteFileBytes(folder / "ART.ZIP", tools::WriteZip(issue.members));
}

}  // namespace export_test
