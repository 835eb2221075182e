// The page's host rules without a browser: the page's events through the
// input queue and the input delivery every host shares to the emulated PC,
// holding a quick click (and what follows it) until the program has seen it,
// and the printout ends after two quiet seconds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/common/input_delivery.h"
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
constexpr std::uint32_t kSpanX = 304;
constexpr std::uint32_t kSpanY = 184;

// The host's side of the input delivery: a screenshot counted, a replay that
// holds the input until the person takes over.
int Screenshots = 0;
bool Replaying = false;

std::uint8_t Buttons() { return static_cast<std::uint8_t>(platform::MouseGetState().buttons); }

class PageInput : public testing::Test {
 protected:
  void SetUp() override {
    fake_host::Reset();
    ResetInputDelivery(kSpanX, kSpanY);
    Screenshots = 0;
    Replaying = false;
  }
  void Push(const PageEvent& event) { queue_.Push(event); }

 private:
  InputQueue queue_;
};

TEST_F(PageInput, AClickWhosePressAndReleaseComeTogetherIsSeenDownForTwoPolls) {
  Push({EventKind::Buttons, 1});
  Push({EventKind::Buttons, 0});
  Push({EventKind::Screenshot});
  Push({EventKind::Key, kUsageA, 1});
  EXPECT_TRUE(DeliverInput(true));
  EXPECT_EQ(Buttons(), 1);
  EXPECT_TRUE(DeliverInput(true));  // busy: the release waits
  EXPECT_EQ(Buttons(), 1);
  // Idles that do not poll for input (a wait for the retrace) do not count.
  for (int i = 0; i < 3; ++i) DeliverInput(false);
  EXPECT_EQ(Buttons(), 1);
  // The screenshot and the key behind the release wait with it, so the order
  // stays the page's: the screenshot is of the screen after the click.
  EXPECT_EQ(Screenshots, 0);
  EXPECT_FALSE(platform::KeyPressed());
  DeliverInput(true);
  EXPECT_EQ(Buttons(), 0);
  EXPECT_EQ(Screenshots, 1);
  EXPECT_TRUE(platform::KeyPressed());
  EXPECT_FALSE(DeliverInput(true));
}

TEST_F(PageInput, KeysGoByPhysicalPositionAndCtrlPauseIsBreak) {
  Push({EventKind::Key, kUsageA, 1});
  Push({EventKind::Key, kUsageA, 0});
  DeliverInput(true);
  EXPECT_EQ(platform::ReadKey(), 'a');

  Push({EventKind::Key, kUsageLeftCtrl, 1, 1});
  Push({EventKind::Key, kUsagePause, 1, 1});
  DeliverInput(true);
  EXPECT_EQ(test_support::ExitCodeOf([] { platform::KeyPressed(); }), platform::kCtrlBreakExitCode);
}

// A key event whose usage lies outside the table of held keys, at either end,
// is passed over and touches nothing.
TEST_F(PageInput, UsagesOutsideTheKeyTableChangeNothing) {
  for (const int usage : {-1, 0, 256, 257}) {
    Push({EventKind::Key, usage, 1});
    Push({EventKind::Key, usage, 0});
  }
  EXPECT_FALSE(DeliverInput(true));
  EXPECT_FALSE(platform::KeyPressed());
}

TEST_F(PageInput, ThePointerGoesWhereThePersonsIsAndOnlyTheNewestCounts) {
  Push({EventKind::Pointer, 10, 20, 1});
  Push({EventKind::Pointer, kSpanX, kSpanY, 1});
  EXPECT_FALSE(DeliverInput(true));  // a move is no work to wait for
  const platform::MouseState state = platform::MouseGetState();
  EXPECT_EQ(state.x, platform::MouseHorizontalRange().maximum);
  EXPECT_EQ(state.y, platform::MouseVerticalRange().maximum);
  EXPECT_TRUE(InputUnread());  // but the program has yet to draw it
}

TEST_F(PageInput, ATapClicksWhereItLandsBeforeThePointerIsParked) {
  Push({EventKind::Pointer, 60, 175, 1});
  Push({EventKind::Buttons, 1});
  Push({EventKind::Buttons, 0});
  Push({EventKind::Pointer, kSpanX, kSpanY, 0});
  DeliverInput(true);
  const platform::MouseState state = platform::MouseGetState();
  EXPECT_EQ(state.buttons, 1);
  EXPECT_LT(state.x, platform::MouseHorizontalRange().maximum);
  while (InputUnread()) DeliverInput(true);
  EXPECT_EQ(Buttons(), 0);
  EXPECT_EQ(platform::MouseGetState().x, platform::MouseHorizontalRange().maximum);
}

TEST_F(PageInput, LosingTheFocusReleasesHeldKeysAndButtons) {
  Push({EventKind::Key, kUsageLeftCtrl, 1});
  Push({EventKind::Buttons, 2});
  DeliverInput(true);
  EXPECT_NE(platform::KeyboardFlags() & 0x04, 0);  // Ctrl down
  EXPECT_EQ(Buttons(), 2);
  Push({EventKind::Blur});
  DeliverInput(true);
  DeliverInput(true);
  DeliverInput(true);
  EXPECT_EQ(platform::KeyboardFlags() & 0x04, 0);
  EXPECT_EQ(Buttons(), 0);
  EXPECT_FALSE(ButtonsDown());
}

TEST_F(PageInput, DuringAReplayThePersonsFirstPressTakesOverAndDoesNothingElse) {
  Replaying = true;
  const std::uint16_t recordsX = platform::MouseGetState().x;
  Push({EventKind::Pointer, 100, 50, 1});
  Push({EventKind::Key, kUsageA, 0});  // a release takes nothing over
  DeliverInput(true);
  EXPECT_TRUE(Replaying);
  EXPECT_EQ(platform::MouseGetState().x, recordsX);  // the record holds the pointer
  Push({EventKind::Buttons, 1});
  Push({EventKind::Buttons, 0});
  Push({EventKind::Key, kUsageA, 1});
  DeliverInput(true);
  EXPECT_FALSE(Replaying);
  EXPECT_EQ(Buttons(), 0);
  EXPECT_TRUE(platform::KeyPressed());  // the key after the take-over is the person's
  EXPECT_NE(platform::MouseGetState().x, recordsX);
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

namespace host {

void TakeAskedScreenshot() { ++web::Screenshots; }
bool ReplayHoldsInput() { return web::Replaying; }
void TakeOverReplay() { web::Replaying = false; }

}  // namespace host
