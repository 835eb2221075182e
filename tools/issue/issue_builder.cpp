#include "tools/issue/issue_builder.h"

#include <algorithm>
#include <stdexcept>

#include "platform/ascii_case.h"
#include "tools/gfx/file_bytes.h"
#include "tools/gfx/pack_writer.h"
#include "tools/gfx/picture_writer.h"
#include "tools/gfx/png_io.h"
#include "tools/issue/article_archive.h"
#include "tools/issue/catalogue_file.h"
#include "tools/issue/font_sprites.h"
#include "tools/issue/frame_sprites.h"
#include "tools/issue/mag_palette.h"
#include "tools/issue/nfo_program.h"
#include "tools/issue/pictures.h"
#include "tools/issue/quantize.h"
#include "tools/zip/zip_writer.h"

namespace tools::issue {
namespace {

constexpr const char* kMethodNames[] = {
    "stored",           "shrunk", "reduced, factor 1", "reduced, factor 2", "reduced, factor 3",
    "reduced, factor 4"};

IndexedImage PreviewImage(int width, int height, std::vector<std::uint8_t> pixels,
                          const ColourTable& palette) {
  return {static_cast<std::uint16_t>(width), static_cast<std::uint16_t>(height), std::move(pixels),
          EightBitPalette(palette)};
}

class PackContents {
 public:
  PackContents(const std::filesystem::path& previews, IssueReport& report)
      : previews_(previews), report_(report) {}

  void Add(const std::string& name, std::vector<std::uint8_t> bytes) {
    report_.lines.push_back("GFX  " + name + "  " + std::to_string(bytes.size()) + " bytes");
    resources_.push_back({name, std::move(bytes)});
  }
  // A picture with its own palette, and its PNG for people to look at.
  IndexedPicture AddPicture(const std::string& name, const RgbCanvas& canvas) {
    IndexedPicture picture = Quantize(canvas);
    Add(name, BuildPicture(picture.pixels, picture.palette));
    Preview(name, picture.width, picture.height, picture.pixels, picture.palette);
    return picture;
  }
  void Preview(const std::string& name, int width, int height,
               const std::vector<std::uint8_t>& pixels, const ColourTable& palette) {
    WriteIndexedPng(previews_ / (name + ".png"), PreviewImage(width, height, pixels, palette));
  }
  const std::vector<PackResource>& resources() const { return resources_; }

 private:
  std::filesystem::path previews_;
  IssueReport& report_;
  std::vector<PackResource> resources_;
};

void BuildPackFiles(const IssueSources& sources, std::span<const CatalogueRow> catalogue,
                    const std::filesystem::path& out, IssueReport& report) {
  const BitmapFont large = ReadPsfFont(sources.largeFont);
  const BitmapFont small = ReadPsfFont(sources.smallFont);
  const IssueFonts fonts{large, small};

  std::filesystem::create_directories(out / "png");
  PackContents pack(out / "png", report);
  pack.AddPicture("MAIN.VGA", DrawTitlePicture(fonts));
  const ColourTable mag = mag::MagPalette();
  pack.Add("MAG.PAL", BuildPalette(mag));
  // The closing picture is shown with SITES.PAL; its own palette bytes land
  // where the program never looks, so they are the same colours.
  const IndexedPicture sites = pack.AddPicture("SITES.VGA", DrawClosingPicture(fonts));
  pack.Add("SITES.PAL", BuildPalette(sites.palette));
  pack.Add("FONTS.SPR", BuildFontBank(large, small));
  pack.Add("BIGSPR.SPR", BuildBigSpriteBank(large, small));
  const IndexCanvas frame = DrawReaderFrame(small);
  pack.Preview("FRAME", frame.width, frame.height, frame.pixels, mag);

  std::vector<NamedPicture> articles = {{"FRACTAL.VGA", DrawLandscapePicture()},
                                        {"3D.VGA", DrawScenePicture()}};
  for (NamedPicture& advert : DrawAdverts(fonts)) articles.push_back(std::move(advert));
  // Only what the catalogue asks for goes in, and everything it asks for must be there.
  for (const CatalogueRow& row : catalogue) {
    if (!row.picture) continue;
    // The name as the program asks for it.
    const std::string name = platform::UpperAscii(row.fileName);
    const auto drawn = std::ranges::find(articles, name, &NamedPicture::name);
    if (drawn == articles.end()) {
      throw std::runtime_error("catalogue row " + std::to_string(row.number) +
                               ": no picture is drawn for " + row.fileName);
    }
    pack.AddPicture(name, drawn->canvas);
  }
  WritePack(out, "GFX", pack.resources());
}

void BuildArchive(const IssueSources& sources, std::span<const CatalogueRow> catalogue,
                  const std::filesystem::path& out, IssueReport& report) {
  const std::vector<ZipEntry> members = ArticleMembers(sources.folder / "articles", catalogue);
  for (const ZipEntry& member : members) {
    report.lines.push_back("ART.ZIP  " + member.name + "  " + kMethodNames[member.method] + "  " +
                           std::to_string(member.data.size()) + " bytes");
  }
  WriteFileBytes(out / "ART.ZIP", WriteZip(members));
}

}  // namespace

IssueReport BuildIssue(const IssueSources& sources, const std::filesystem::path& out) {
  IssueReport report;
  std::filesystem::create_directories(out);
  const std::vector<CatalogueRow> catalogue = ReadCatalogue(sources.folder / "catalogue.txt");
  BuildArchive(sources, catalogue, out, report);
  BuildPackFiles(sources, catalogue, out, report);
  AssembleNfo(sources.folder / "nfo" / "nfo.asm", out / "NFO.COM");
  report.lines.push_back("NFO.COM  " + std::to_string(std::filesystem::file_size(out / "NFO.COM")) +
                         " bytes");
  return report;
}

}  // namespace tools::issue
