// Picture articles, and a golden record of a whole tour.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "tests/e2e/e2e_run.h"
#include "tests/support/test_files.h"

namespace e2e {
namespace {

const std::string kToPage5 = "key M\nsync\nkey M\nsync\nkey M\nsync\nkey M\nsync\n";

TEST(Pictures, AnyKeyEndsThePictureTheKeyDoesNotReachTheMenuAndTheMenuComesBackInFull) {
  const RunResult run =
      RunScript("sync\n" + kToPage5 +
                    "shot page5\nkey C\nsync\nshot fractal\n"
                    "key M\nsync\nshot back\nkey D\nsync\nshot threeD\nkey Down\nsync\n"
                    "shot back2\nkey Esc\n",
                {.mouse = false});
  EXPECT_NE(run.frames.at("fractal"), run.frames.at("page5"));
  EXPECT_NE(run.frames.at("threeD"), run.frames.at("fractal"));
  // The same page, drawn in full with the menu's palette again: "M" was not taken
  // as a page turn, and the colour registers hold MAG.PAL once more.
  EXPECT_EQ(run.frames.at("back"), run.frames.at("page5"));
  EXPECT_EQ(run.frames.at("back2"), run.frames.at("page5"));
  EXPECT_EQ(run.exit, "0");
}

TEST(Pictures, AMouseButtonEndsThePicture) {
  const RunResult run = RunScript("sync\nmouse 300 20\n" + kToPage5 +
                                  "shot page5\nkey C\nsync\nclick\nsync\nshot back\nkey Esc\n");
  EXPECT_EQ(run.frames.at("back"), run.frames.at("page5"));
}

// The screens of a tour, hashed, kept in golden/tour.txt. A change of any
// drawing shows here first; the PNGs of the run are left in the output folder
// for a person to compare.
TEST(Golden, TheTourMatchesItsRecordedFrames) {
  const RunResult run = RunScript(
      "sync\nshot menu1\nkey B\nsync\nshot reader\nkey Down\nsync\nshot down\n"
      "key PgDn\nsync\nshot pgdn\nkey Esc\nsync\nkey M\nsync\nshot menu2\n"
      "key M\nsync\nkey M\nsync\nkey M\nsync\nkey C\nsync\nshot picture\n"
      "key Space\nsync\nkey Esc\n",
      {.mouse = false});
  const std::filesystem::path golden = std::filesystem::path(QUINTARO_GOLDEN_DIR) / "tour.txt";
  if (std::getenv("QUINTARO_UPDATE_GOLDENS") != nullptr) {
    std::ofstream(golden, std::ios::binary) << run.framesText;
    GTEST_SKIP() << "rewrote " << golden;
  }
  // The run's folder goes with the test: new screens are kept for a person to
  // look at, beside the test program.
  const std::string recorded = test_support::ReadFileText(golden);
  const std::filesystem::path kept = std::filesystem::absolute("golden-mismatch");
  if (run.framesText != recorded) {
    std::filesystem::remove_all(kept);
    std::filesystem::copy(run.out, kept);
  }
  EXPECT_EQ(run.framesText, recorded)
      << "frames differ from " << golden << "; the new screens are in " << kept
      << " (run the update-goldens target after checking them)";
}

}  // namespace
}  // namespace e2e
