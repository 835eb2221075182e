// Writes the starting corpus of archive_fuzz with the project's ZIP writer:
// archive_fuzz_seeds FOLDER fills FOLDER with archives of every method.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/tools/zip_test_inputs.h"
#include "tools/zip/shrink_encoder.h"
#include "tools/zip/zip_writer.h"

namespace {

namespace fs = std::filesystem;

void Write(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: archive_fuzz_seeds FOLDER\n");
    return 2;
  }
  const fs::path folder = argv[1];
  fs::create_directories(folder);
  const std::vector<std::uint8_t> text = zip_test::Text(3000, 5);
  const std::vector<std::uint8_t> noise = zip_test::RandomBytes(700, 256, 6);
  std::vector<tools::ZipEntry> everyMethod;
  for (std::uint16_t method = 0; method <= 5; ++method) {
    const std::vector<tools::ZipEntry> entries = {{.name = "A.TXT", .data = text, .method = method},
                                                  {.name = "TEXT/B.BIN", .data = noise, .method = method}};
    Write(folder / ("method" + std::to_string(method)), tools::WriteZip(entries));
    everyMethod.push_back({.name = "M" + std::to_string(method) + ".TXT",
                           .data = std::vector<std::uint8_t>(text.begin(), text.begin() + 400), .method = method});
  }
  tools::ZipEntry cleared{.name = "C.TXT", .data = text, .method = tools::kMethodShrunk};
  cleared.rawData = tools::Shrink(text, {.codeLimit = 300});
  everyMethod.push_back(cleared);
  everyMethod.push_back({.name = "D.TXT", .data = {'?'}, .method = 8, .rawData = std::vector<std::uint8_t>{1, 2, 3}});
  Write(folder / "every_method", tools::WriteZip(everyMethod));
  return 0;
}
