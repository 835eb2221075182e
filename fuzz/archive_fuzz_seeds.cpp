// Writes the starting corpora of archive_fuzz, implode_fuzz and article_fuzz
// with the project's ZIP writer: archive_fuzz_seeds FOLDER ARTICLES fills
// FOLDER/archive with archives that take the walk and both decoders to their
// corners, FOLDER/implode with imploded data in every mode and deflated data
// at several levels (zlib deflates), and FOLDER/article
// with the sample issue's articles (from ARTICLES) as ART.ZIP's member A.TXT.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/implode_fuzz_input.h"
#include "tests/support/zlib_oracle.h"
#include "tests/tools/zip_test_inputs.h"
#include "tools/zip/implode_encoder.h"
#include "tools/zip/shrink_encoder.h"
#include "tools/zip/zip_writer.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

constexpr std::uint16_t kEscape = 256;
constexpr std::uint16_t kWiden = 1;
constexpr std::uint16_t kClear = 2;

void Write(const fs::path& path, const Bytes& bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

tools::ZipEntry Shrunk(std::string name, const std::vector<std::uint16_t>& codes) {
  return {.name = std::move(name),
          .data = {'?'},
          .method = tools::kMethodShrunk,
          .rawData = tools::ShrunkCodes(codes)};
}

// archive_fuzz reads the last byte as its choice of pattern: odd, a plain name.
Bytes AskingForOneName(Bytes archive) {
  archive.push_back(1);
  return archive;
}

void WriteArchiveSeeds(const fs::path& folder) {
  fs::create_directories(folder);
  const Bytes text = zip_test::Text(3000, 5);
  const Bytes noise = zip_test::RandomBytes(700, 256, 6);
  std::vector<tools::ZipEntry> everyMethod;
  for (std::uint16_t method = 0; method <= 5; ++method) {
    const std::vector<tools::ZipEntry> entries = {
        {.name = "A.TXT", .data = text, .method = method},
        {.name = "TEXT/B.BIN", .data = noise, .method = method, .pathName = true}};
    Write(folder / ("method" + std::to_string(method)), tools::WriteZip(entries));
    Write(folder / ("method" + std::to_string(method) + "_plain"),
          AskingForOneName(tools::WriteZip(entries)));
    everyMethod.push_back({.name = "M" + std::to_string(method) + ".TXT",
                           .data = Bytes(text.begin(), text.begin() + 400),
                           .method = method});
  }
  tools::ZipEntry cleared{.name = "C.TXT", .data = text, .method = tools::kMethodShrunk};
  cleared.rawData = tools::Shrink(text, {.codeLimit = 300});
  everyMethod.push_back(cleared);
  everyMethod.push_back({.name = "D.TXT", .data = {'?'}, .method = 8, .rawData = Bytes{1, 2, 3}});
  everyMethod.push_back(
      {.name = "I.TXT", .data = text, .method = tools::kMethodImploded, .flags = 6});
  Write(folder / "every_method", tools::WriteZip(everyMethod));

  // The code table filled to its last entry: few distinct bytes in random order.
  Write(folder / "table_full", tools::WriteZip({{.name = "A.TXT",
                                                 .data = zip_test::RandomBytes(60000, 6, 99),
                                                 .method = tools::kMethodShrunk}}));
  // Codes widened past 13 bits up to 16, then codes no table holds.
  std::vector<std::uint16_t> wide = {'A'};
  for (int i = 0; i < 7; ++i) wide.insert(wide.end(), {kEscape, kWiden});
  wide.insert(wide.end(), {'B', 8191, 9000, 0xFFFF});
  Write(folder / "wide_codes", tools::WriteZip({Shrunk("A.TXT", wide)}));
  // A code that names a freed entry, right after a partial clear.
  Write(folder / "freed_code",
        tools::WriteZip({Shrunk("A.TXT", {'A', 'B', 'C', kEscape, kClear, 258, 257})}));
  // A flood of partial clears, each costing the decoder its cleanup; few
  // enough that a decoder whose clear walks the whole table stays within the
  // fuzz runs' timeout.
  std::vector<std::uint16_t> flood = {'A'};
  for (int i = 0; i < 200; ++i)
    flood.insert(flood.end(), {kEscape, kClear, static_cast<std::uint16_t>('a' + i % 26)});
  Write(folder / "clear_flood", AskingForOneName(tools::WriteZip({Shrunk("A.TXT", flood)})));
  // More output than the 16002-byte destination takes, by both decoders.
  const Bytes long_text = zip_test::Text(20000, 7);
  Write(folder / "destination_full",
        tools::WriteZip({{.name = "A.TXT", .data = long_text, .method = 1},
                         {.name = "B.TXT", .data = long_text, .method = 5}}));
  // A reduced member whose data goes on past its output with a whole member.
  const Bytes hidden = tools::WriteZip({{.name = "H.TXT", .data = {'h'}}});
  Bytes reduced = tools::Compress(4, text);
  reduced.insert(reduced.end(), hidden.begin(), hidden.end());
  Write(folder / "hidden_member",
        tools::WriteZip({{.name = "A.TXT", .data = text, .method = 4, .rawData = reduced}}));
}

void WriteImplodeSeeds(const fs::path& folder) {
  fs::create_directories(folder);
  const Bytes text = zip_test::Text(6000, 11);
  const Bytes noise = zip_test::RandomBytes(900, 256, 12);
  for (std::uint8_t flags = 0; flags <= 6; flags += 2) {
    const tools::ImplodeOptions options = tools::ImplodeOptionsFromFlags(flags);
    for (const auto& [name, data] : {std::pair{"text", text}, std::pair{"noise", noise}}) {
      const std::string stem = std::string(name) + "_" + std::to_string(flags);
      Write(folder / ("decode_" + stem),
            implode_fuzz::DecodeInput(flags, data.size(), tools::Implode(data, options)));
      Write(folder / ("round_trip_" + stem), implode_fuzz::RoundTripInput(flags, data));
    }
  }
  for (const int level : {0, 1, 9}) {
    for (const auto& [name, data] : {std::pair{"text", text}, std::pair{"noise", noise}}) {
      const std::string stem = std::string(name) + "_deflated_" + std::to_string(level);
      Write(folder / ("decode_" + stem),
            implode_fuzz::DecodeInput(implode_fuzz::kDeflate, data.size(),
                                      test_support::RawDeflated(data, level)));
      Write(folder / ("round_trip_" + stem),
            implode_fuzz::RoundTripInput(
                static_cast<std::uint8_t>(implode_fuzz::kDeflate |
                                          level << implode_fuzz::kLevelShift),
                data));
    }
  }
}

Bytes ReadFile(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), {}};
}

void WriteArticleSeeds(const fs::path& folder, const fs::path& articles) {
  fs::create_directories(folder);
  std::uint16_t method = 0;
  for (const fs::directory_entry& article : fs::directory_iterator(articles)) {
    const Bytes text = ReadFile(article.path());
    Write(folder / article.path().filename(),
          tools::WriteZip({{.name = "OTHER.TXT", .data = {'o'}},
                           {.name = "A.TXT", .data = text, .method = method}}));
    method = static_cast<std::uint16_t>((method + 1) % 6);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: archive_fuzz_seeds FOLDER ARTICLES\n");
    return 2;
  }
  WriteArchiveSeeds(fs::path(argv[1]) / "archive");
  WriteImplodeSeeds(fs::path(argv[1]) / "implode");
  WriteArticleSeeds(fs::path(argv[1]) / "article", argv[2]);
  return 0;
}
