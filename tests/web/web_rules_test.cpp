// The page's host rules without a browser: the input queue hands the page's
// events to the emulated PC, holding a quick click (and what follows it) until
// the program has seen it, and the printout ends after two quiet seconds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/web/input_queue.h"
#include "host/web/printout.h"
#include "host/web/stop_words.h"
#include "platform/bios_keyboard.h"
#include "platform/mouse_driver.h"
#include "platform/program.h"
#include "tests/support/exit_code.h"
#include "tests/support/fake_host.h"

namespace host::web {
namespace {

constexpr int kUsageA = 0x04;
constexpr int kUsagePause = 0x48;
constexpr int kUsageLeftCtrl = 0xE0;

std::uint8_t Buttons() { return static_cast<std::uint8_t>(platform::MouseGetState().buttons); }

TEST(InputQueue, AClickWhosePressAndReleaseComeTogetherIsSeenDownForTwoPolls) {
  fake_host::Reset();
  InputQueue queue;
  queue.Push({EventKind::Buttons, 1});
  queue.Push({EventKind::Buttons, 0});
  queue.Push({EventKind::Screenshot});
  queue.Push({EventKind::Key, kUsageA, 1});
  EXPECT_EQ(queue.Deliver(true), 1);
  EXPECT_EQ(Buttons(), 1);
  EXPECT_EQ(queue.Deliver(true), 0);
  EXPECT_EQ(Buttons(), 1);
  // Idles that do not poll for input (a wait for the retrace) do not count.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(queue.Deliver(false), 0);
  EXPECT_EQ(Buttons(), 1);
  // The screenshot and the key behind the release wait with it, so the order
  // stays the page's: the screenshot is of the screen after the click.
  EXPECT_EQ(queue.TakeScreenshotRequests(), 0);
  EXPECT_FALSE(platform::KeyPressed());
  EXPECT_EQ(queue.Deliver(true), 3);
  EXPECT_EQ(Buttons(), 0);
  EXPECT_EQ(queue.TakeScreenshotRequests(), 1);
  EXPECT_EQ(queue.TakeScreenshotRequests(), 0);
  EXPECT_TRUE(platform::KeyPressed());
}

TEST(InputQueue, KeysGoByPhysicalPositionAndCtrlPauseIsBreak) {
  fake_host::Reset();
  InputQueue queue;
  queue.Push({EventKind::Key, kUsageA, 1});
  queue.Push({EventKind::Key, kUsageA, 0});
  queue.Deliver(true);
  EXPECT_EQ(platform::ReadKey(), 'a');

  queue.Push({EventKind::Key, kUsageLeftCtrl, 1, 1});
  queue.Push({EventKind::Key, kUsagePause, 1, 1});
  queue.Deliver(true);
  EXPECT_EQ(test_support::ExitCodeOf([] { platform::KeyPressed(); }), platform::kCtrlBreakExitCode);
}

// A key event whose usage lies outside the table of held keys, at either end,
// is passed over and touches nothing.
TEST(InputQueue, UsagesOutsideTheKeyTableChangeNothing) {
  fake_host::Reset();
  InputQueue queue;
  queue.Push({EventKind::Pointer, 100, 50, 1});
  for (const int usage : {-1, 0, 256, 257}) {
    queue.Push({EventKind::Key, usage, 1});
    queue.Push({EventKind::Key, usage, 0});
  }
  EXPECT_EQ(queue.Deliver(true), 9);
  EXPECT_FALSE(platform::KeyPressed());
  EXPECT_TRUE(queue.Pointer().known);
  EXPECT_TRUE(queue.Pointer().over);
  EXPECT_EQ(queue.Pointer().x, 100);
}

TEST(InputQueue, LosingTheFocusReleasesHeldKeysAndButtons) {
  fake_host::Reset();
  InputQueue queue;
  queue.Push({EventKind::Key, kUsageLeftCtrl, 1});
  queue.Push({EventKind::Buttons, 2});
  queue.Push({EventKind::Pointer, 100, 50, 1});
  queue.Deliver(true);
  EXPECT_NE(platform::KeyboardFlags() & 0x04, 0);  // Ctrl down
  EXPECT_EQ(Buttons(), 2);
  EXPECT_EQ(queue.Pointer().x, 100);
  queue.Push({EventKind::Blur});
  queue.Deliver(true);
  queue.Deliver(true);
  queue.Deliver(true);
  EXPECT_EQ(platform::KeyboardFlags() & 0x04, 0);
  EXPECT_EQ(Buttons(), 0);
}

std::vector<std::uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

TEST(Printout, EndsAfterTwoQuietSecondsWithItsBytesAndText) {
  Printout printout;
  EXPECT_FALSE(printout.Deadline());
  printout.Write(Bytes("TITLE\r\n"), 1'000'000);
  printout.Write(Bytes("\xC9\xCD\r\n"), 1'500'000);
  EXPECT_EQ(printout.Deadline(), 3'500'000u);
  EXPECT_FALSE(printout.TakeIfQuiet(3'499'999));
  const auto done = printout.TakeIfQuiet(3'500'000);
  ASSERT_TRUE(done);
  EXPECT_EQ(done->bytes, Bytes("TITLE\r\n\xC9\xCD\r\n"));
  EXPECT_EQ(done->text, "TITLE\n\u2554\u2550\n");
  EXPECT_FALSE(printout.InProgress());
  EXPECT_FALSE(printout.TakeIfQuiet(9'000'000, true));
}

struct StopCase {
  const char* what;
  platform::StopReport stop;
  std::string words;
  friend void PrintTo(const StopCase& c, std::ostream* out) { *out << c.what; }
};

class StopWordsTest : public ::testing::TestWithParam<StopCase> {};

TEST_P(StopWordsTest, SayWhichFileAndWhatIsWrongWithIt) {
  EXPECT_EQ(StopWords(GetParam().stop), GetParam().words);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StopWordsTest,
    ::testing::Values(
        StopCase{"a file not found",
                 {2, "LoadResource", "GFX.DAT", ""},
                 "The reader stopped with error 2: GFX.DAT is missing."},
        StopCase{"a number that is none",
                 {106, "LoadResource", "GFX.FAT", ""},
                 "The reader stopped with error 106 while reading GFX.FAT: it is damaged, or not "
                 "a file of an issue."},
        StopCase{"no file named: the screen says why", {203, "GetMem", "", ""}, ""},
        StopCase{
            "the archive's own message",
            {0, "", "ART.ZIP", "Invalid code encountered!"},
            "The reader stopped reading ART.ZIP: it is damaged. The reader said \"Invalid code "
            "encountered!\"."},
        // A member's name of control bytes cannot clear or retitle anything,
        // and a long one is cut.
        StopCase{"a member's name of junk",
                 {0, "", "ART.ZIP",
                  "Unknown compression method used on \x1b]0;x\x07\x9b" + std::string(100, 'A')},
                 "The reader stopped reading ART.ZIP: it is damaged. The reader said \"Unknown "
                 "compression method used on \u2190]0;x\u2022\u00a2" +
                     std::string(80 - 42, 'A') + "...\"."}));

}  // namespace
}  // namespace host::web
