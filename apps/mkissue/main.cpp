// mkissue: builds an issue of the magazine from its sources.
//   mkissue SOURCE_DIR OUT_DIR
// SOURCE_DIR holds catalogue.txt, articles/ and nfo/nfo.asm; OUT_DIR receives
// ART.ZIP, GFX.DAT, GFX.FAT, NFO.COM and png/ with the graphics to look at.
//
// The sources may come from a contributor and the output folder may be one
// others write to: the sources are read once, safely (issue_folders.h), into
// a private work folder inside OUT_DIR; the issue is built there; and each
// file then takes its place in OUT_DIR, replacing only a regular file.
#include <stdlib.h>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

#include "apps/mkissue/issue_folders.h"
#include "tools/gfx/file_bytes.h"
#include "tools/issue/catalogue_file.h"
#include "tools/issue/issue_builder.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kIssueFiles[] = {"ART.ZIP", "GFX.DAT", "GFX.FAT", "NFO.COM"};
constexpr const char* kPreviews = "png";

// A folder of our own inside the output folder (so that the finished files
// move into place by a rename), removed with all it holds when it goes.
class WorkFolder {
 public:
  explicit WorkFolder(const fs::path& out) {
    std::string pattern = (out / ".mkissue-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
      throw std::runtime_error(out.string() + ": cannot make a work folder");
    }
    path_ = pattern;
  }
  WorkFolder(const WorkFolder&) = delete;
  WorkFolder& operator=(const WorkFolder&) = delete;
  ~WorkFolder() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// `text` with the work folder's copy of the sources named as the sources.
std::string AsSources(std::string text, const std::string& copy, const std::string& sources) {
  for (std::size_t at = text.find(copy); at != std::string::npos;
       at = text.find(copy, at + sources.size())) {
    text.replace(at, copy.size(), sources);
  }
  return text;
}

// Copies what the build reads of `sources` into `copy`: the catalogue, the
// articles it names and nfo/nfo.asm. An empty catalogue, or one without a
// row, makes no issue.
void CopySources(const fs::path& sources, const fs::path& copy) {
  const auto take = [&](const fs::path& relative) {
    fs::create_directories((copy / relative).parent_path());
    tools::WriteFileBytes(copy / relative, mkissue::ReadSourceFile(sources, relative));
  };
  take("catalogue.txt");
  const fs::path catalogue = copy / "catalogue.txt";
  if (fs::file_size(catalogue) == 0) {
    throw std::runtime_error((sources / "catalogue.txt").string() + ": empty");
  }
  const auto rows = tools::issue::ReadCatalogue(catalogue);
  if (rows.empty()) {
    throw std::runtime_error((sources / "catalogue.txt").string() + ": no articles");
  }
  for (const tools::issue::CatalogueRow& row : rows) {
    if (!row.picture) take(fs::path("articles") / row.fileName);
  }
  take(fs::path("nfo") / "nfo.asm");
}

tools::issue::IssueReport BuildInto(const fs::path& sources, const fs::path& out) {
  fs::create_directories(out);
  const mkissue::Folder outFolder = mkissue::Folder::Open(out);
  // Nothing is built when a file could not take its place.
  for (const char* name : kIssueFiles) mkissue::CheckReplaceable(outFolder, name, out / name);
  mkissue::CheckFolderPlace(outFolder, kPreviews, out / kPreviews);

  const WorkFolder work(out);
  const fs::path copy = work.path() / "sources";
  const fs::path built = work.path() / "issue";
  tools::issue::IssueReport report;
  try {
    CopySources(sources, copy);
    report = tools::issue::BuildIssue({.folder = copy}, built);
  } catch (const std::runtime_error& error) {
    throw std::runtime_error(AsSources(error.what(), copy.string(), sources.string()));
  }

  const mkissue::Folder builtFolder = mkissue::Folder::Open(built);
  for (const char* name : kIssueFiles) mkissue::MoveInto(builtFolder, outFolder, name, out / name);
  const mkissue::Folder previews = outFolder.Below(kPreviews, out / kPreviews);
  const mkissue::Folder builtPreviews = mkissue::Folder::Open(built / kPreviews);
  for (const fs::directory_entry& entry : fs::directory_iterator(built / kPreviews)) {
    const std::string name = entry.path().filename().string();
    mkissue::MoveInto(builtPreviews, previews, name, out / kPreviews / name);
  }
  return report;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 || std::string_view(argv[1]).starts_with("-")) {
    std::fputs("usage: mkissue SOURCE_DIR OUT_DIR\n", stderr);
    return 2;
  }
  try {
    const tools::issue::IssueReport report = BuildInto(argv[1], argv[2]);
    for (const std::string& line : report.lines) std::printf("%s\n", line.c_str());
  } catch (const std::exception& error) {
    std::fprintf(stderr, "mkissue: %s\n", error.what());
    return 1;
  }
  return 0;
}
