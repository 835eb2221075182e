// make_bench_archive OUT.ZIP MEGABYTES METHOD: an archive holding one member,
// BENCH.TXT, of that much varied text packed with the method (0 to 5).
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "bench/bench_text.h"
#include "tools/zip/zip_writer.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: make_bench_archive OUT.ZIP MEGABYTES METHOD\n");
    return 2;
  }
  const std::size_t size = std::strtoul(argv[2], nullptr, 10) * 1024 * 1024;
  const auto method = static_cast<std::uint16_t>(std::strtoul(argv[3], nullptr, 10));
  const std::vector<std::uint8_t> archive =
      tools::WriteZip({{.name = "BENCH.TXT", .data = bench::VariedText(size), .method = method}});
  std::ofstream file(argv[1], std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(archive.data()), static_cast<std::streamsize>(archive.size()));
  return file ? 0 : 1;
}
