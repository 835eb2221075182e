#include "apps/quintaro-export/export_issue.h"

#include <array>
#include <cstdio>
#include <fstream>
#include <string>
#include <system_error>

#include "apps/quintaro-export/edition.h"
#include "apps/quintaro-export/edition_names.h"
#include "apps/quintaro-export/html_pages.h"
#include "apps/quintaro-export/text_pages.h"
#include "graphics/display.h"
#include "host/common/png_writer.h"
#include "host/common/screen_image.h"
#include "platform/memory.h"
#include "platform/vga_dac.h"
#include "printable/printable_text.h"

namespace edition {

namespace {

// The files go into one folder and only there. A file of the same name is
// removed first, so a link planted in the folder is replaced, not followed.
class OutputFolder {
 public:
  explicit OutputFolder(std::filesystem::path folder) : folder_(std::move(folder)) {}

  bool Write(std::string_view name, std::string_view contents) {
    const std::filesystem::path path = Clear(name);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(contents.data(), static_cast<std::streamsize>(contents.size()));
    return Check(file.good(), path);
  }

  bool WritePicture(std::string_view name, const Picture& picture) {
    const std::filesystem::path path = Clear(name);
    return Check(host::WritePng(path, PictureImage(picture)), path);
  }

  bool failed() const { return failed_; }

 private:
  std::filesystem::path Clear(std::string_view name) {
    std::filesystem::path path = folder_ / name;
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
    return path;
  }

  bool Check(bool written, const std::filesystem::path& path) {
    if (!written && !failed_) {
      std::fprintf(stderr, "quintaro-export: cannot write %s\n", path.c_str());
    }
    failed_ = failed_ || !written;
    return written;
  }

  // The picture as the reader shows it at full colour: its pixels in display
  // memory seen through the colour registers.
  static host::RgbImage PictureImage(const Picture& picture) {
    std::copy(picture.pixels.begin(), picture.pixels.end(),
              platform::SegmentBytes(graphics::VideoScreen, 0, graphics::kFrameBytes).begin());
    platform::ColourRegisters = picture.palette;
    return host::RenderGraphicsScreen();
  }

  std::filesystem::path folder_;
  bool failed_ = false;
};

// The issue's own pictures, with the names of their files.
std::array<std::pair<const Picture*, std::string_view>, 2> IssuePictures(const Edition& edition) {
  return {
      {{&edition.titlePicture, kTitlePictureFile}, {&edition.closingPicture, kClosingPictureFile}}};
}

// Reports what could not be had; true when there is nothing to report.
bool ReportUnavailable(const Edition& edition) {
  bool allHad = true;
  for (const auto& [picture, file] : IssuePictures(edition)) {
    if (picture->problem.empty()) continue;
    std::fprintf(stderr, "quintaro-export: %.*s: unavailable: %s\n", static_cast<int>(file.size()),
                 file.data(), printable::PrintableText(picture->problem).c_str());
    allHad = false;
  }
  for (const EditionRow& row : edition.rows) {
    if (row.problem.empty()) continue;
    std::fprintf(stderr, "quintaro-export: row %d, %s: unavailable: %s\n", row.number,
                 printable::PrintableText(row.title).c_str(),
                 printable::PrintableText(row.problem).c_str());
    allHad = false;
  }
  return allHad;
}

void WriteRows(const Edition& edition, Format format, OutputFolder& out) {
  const bool text = format != Format::Html;
  const bool html = format != Format::Text;
  for (std::size_t i = 0; i < edition.rows.size(); ++i) {
    const EditionRow& row = edition.rows[i];
    if (!row.problem.empty()) continue;
    if (row.picture) {
      out.WritePicture(row.stem + ".png", row.image);
    } else if (text) {
      out.Write(row.stem + ".txt", ArticleText(row));
    }
    if (html) out.Write(row.stem + ".html", ArticlePage(edition, i, text));
  }
}

void WriteIssuePictures(const Edition& edition, OutputFolder& out) {
  for (const auto& [picture, file] : IssuePictures(edition)) {
    if (picture->problem.empty()) out.WritePicture(file, *picture);
  }
}

}  // namespace

int ExportIssue(const std::filesystem::path& outDir, Format format) {
  if (const Problem problem = CheckIssueFiles(); !problem.empty()) {
    std::fprintf(stderr, "quintaro-export: %s\n",
                 printable::PrintableText(Utf8FromCodePage437(problem)).c_str());
    return kExitCannotExport;
  }
  const Edition edition = ReadEdition();

  std::error_code error;
  std::filesystem::create_directories(outDir, error);
  if (error) {
    std::fprintf(stderr, "quintaro-export: cannot make %s: %s\n", outDir.c_str(),
                 error.message().c_str());
    return kExitCannotExport;
  }
  OutputFolder out(outDir);
  WriteRows(edition, format, out);
  WriteIssuePictures(edition, out);
  if (format != Format::Html) out.Write(std::string(kIndexStem) + ".txt", IndexText(edition));
  if (format != Format::Text) {
    out.Write(std::string(kIndexStem) + ".html", IndexPage(edition, format == Format::Both));
    out.Write(kStylesheetFile, Stylesheet());
  }
  if (out.failed()) return kExitCannotExport;
  return ReportUnavailable(edition) ? kExitAllExported : kExitSomeUnavailable;
}

}  // namespace edition
