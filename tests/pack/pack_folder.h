// A freshly powered-on PC whose current directory is an empty folder of its
// own, where a test writes the pack files it loads from.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <span>
#include <string_view>

#include "tests/support/exit_code.h"
#include "tests/support/fake_host.h"
#include "tests/support/test_files.h"
#include "tools/gfx/file_bytes.h"
#include "tools/gfx/pack_writer.h"

namespace pack_test {

using test_support::ExitCodeOf;

class PackFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fake_host::Reset();
    folder_.Enter();
  }

  // GFX.DAT and GFX.FAT as the pack writer makes them.
  void WriteGfxPack(std::span<const tools::PackResource> resources) {
    tools::WritePack(folder_.path(), "GFX", resources);
  }
  // A hand-made directory, for the layouts the writer never produces.
  void WriteGfxDirectory(std::string_view text) { tools::WriteFileText(folder_ / "GFX.FAT", text); }
  void WriteGfxData(std::span<const std::uint8_t> bytes) {
    tools::WriteFileBytes(folder_ / "GFX.DAT", bytes);
  }

  test_support::TempFolder folder_;
};

}  // namespace pack_test
