// Writes the archives the benchmark scripts time, each holding one member:
//   make_bench_archive OUT.ZIP text|binary MEGABYTES METHOD[/FLAGS] [CONTENT]
//     BENCH.TXT of varied text or BENCH.BIN of program-like bytes, packed with
//     the method (0 to 6) and general purpose flags (for 6: 2 is the 8 KB
//     window, 4 the literal tree); the member's content also goes to the file
//     CONTENT
//   make_bench_archive OUT.ZIP flood|flood-literals KIBIBYTES
//     FLOOD.TXT, shrunk data of that size made only of partial clears
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string_view>

#include "bench/bench_inputs.h"
#include "tools/zip/zip_writer.h"

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: make_bench_archive OUT.ZIP text|binary MEGABYTES METHOD[/FLAGS] [CONTENT]\n"
               "       make_bench_archive OUT.ZIP flood|flood-literals KIBIBYTES\n");
  return 2;
}

bool WriteFile(const char* name, const std::vector<std::uint8_t>& bytes) {
  std::ofstream file(name, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(file);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) return Usage();
  const std::string_view kind = argv[2];
  const std::size_t count = std::strtoul(argv[3], nullptr, 10);
  tools::ZipEntry entry;
  if ((kind == "text" || kind == "binary") && (argc == 5 || argc == 6)) {
    const std::size_t size = count * 1024 * 1024;
    entry.name = kind == "text" ? "BENCH.TXT" : "BENCH.BIN";
    entry.data = kind == "text" ? bench::VariedText(size) : bench::ProgramBytes(size);
    char* flags = nullptr;
    entry.method = static_cast<std::uint16_t>(std::strtoul(argv[4], &flags, 10));
    if (*flags == '/')
      entry.flags = static_cast<std::uint16_t>(std::strtoul(flags + 1, nullptr, 10));
    if (argc == 6 && !WriteFile(argv[5], entry.data)) return 1;
  } else if ((kind == "flood" || kind == "flood-literals") && argc == 4) {
    entry = bench::ClearFloodMember("FLOOD.TXT", count * 1024, kind == "flood-literals");
  } else {
    return Usage();
  }
  return WriteFile(argv[1], tools::WriteZip({entry})) ? 0 : 1;
}
