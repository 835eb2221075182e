// The pack loader over any directory and data file: it may end the program with
// a run-time error, but it never writes past its destination, which is a heap
// block of exactly the destination's size so that ASan sees any overrun. Then
// LoadSpriteBanks reads the same pack into the emulated PC's two sprite banks,
// as the program does at start-up, by the directory's first name and its own.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "fuzz/gfx_fuzz_input.h"
#include "graphics/display.h"
#include "graphics/sprites.h"
#include "pack/pack.h"
#include "platform/program.h"
#include "tests/support/fake_host.h"
#include "tools/gfx/file_bytes.h"

namespace {

// The pack files live in a folder of the target's own; the platform finds bare
// names in the current directory, so each input runs there and the fuzzer's own
// paths stay relative to where it was started.
std::filesystem::path Folder;
std::filesystem::path Home;

// The sizes of the program's destinations: a palette, the font bank, the big
// sprite bank and the display window.
constexpr std::size_t kDestinationSizes[] = {768, 31999, 47999, 65536};

// The requests: the names the program asks for, and the directory's first line
// so that damaged records are reached too.
std::vector<std::string> Requests(std::span<const std::uint8_t> directory) {
  std::string firstLine;
  for (std::uint8_t c : directory) {
    if (c == '\r' || firstLine.size() == 255) break;
    firstLine += static_cast<char>(c);
  }
  return {firstLine, "MAIN.VGA", "FONTS.SPR"};
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::string folder =
      (std::filesystem::temp_directory_path() / "quintaro-pack-fuzz-XXXXXX").string();
  if (mkdtemp(folder.data()) == nullptr) std::abort();
  Folder = folder;
  Home = std::filesystem::current_path();
  std::atexit([] { std::filesystem::remove_all(Folder); });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const gfx_fuzz::Split input = gfx_fuzz::SplitInput({data, size});
  tools::WriteFileBytes(Folder / "GFX.FAT", input.head);
  tools::WriteFileBytes(Folder / "GFX.DAT", input.tail);
  std::filesystem::current_path(Folder);
  fake_host::Reset();
  std::size_t destination = 0;
  const std::vector<std::string> requests = Requests(input.head);
  for (const std::string& name : requests) {
    std::vector<std::uint8_t> memory(
        kDestinationSizes[destination++ % std::size(kDestinationSizes)]);
    try {
      // Never more than the destination holds, whatever the directory says.
      if (pack::LoadResource("GFX", name, memory).value_or(0) > memory.size()) __builtin_trap();
    } catch (const platform::ProgramHalt&) {
      // A run-time error: the program would end here.
    }
  }
  try {
    graphics::AllocateBuffers();
    graphics::LoadSpriteBanks(requests.front(), "BIGSPR.SPR");
  } catch (const platform::ProgramHalt&) {
  }
  std::filesystem::current_path(Home);
  return 0;
}
