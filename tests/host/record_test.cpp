// A run recorded and its record replayed, in the headless host with a small
// stand-in program that writes down the moment of everything it sees: the
// replay must see each input at the same microsecond, print the same lines with
// the same failures and end the same way.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "host/common/recorder.h"
#include "host/headless/headless_host.h"
#include "platform/pc.h"
#include "tests/support/cases.h"
#include "tests/support/test_files.h"

namespace host {
namespace {

struct Outcome {
  RunOutcome outcome;
  std::string console;
  std::string printer;
  std::string exit;
  std::string record;  // when recorded
};

void Say(const std::string& text) { platform::ConsoleWriteLine(text); }

// Reports the lock states it starts with, then every key, click and pointer
// move with its moment; "p" prints three lines at once and reports the printer's
// answers.
[[noreturn]] void Stamper() {
  Say("locks " + std::to_string(platform::KeyboardFlags()) + " mouse " +
      std::to_string(platform::MouseReset()));
  platform::MouseSetHorizontalRange(0, 758);
  platform::MouseSetVerticalRange(0, 758);
  platform::OpenPrinter();
  platform::MouseState last{};
  for (;;) {
    const platform::MouseState mouse = platform::MouseGetState();
    if (mouse.x != last.x || mouse.y != last.y || mouse.buttons != last.buttons) {
      Say("mouse " + std::to_string(mouse.x) + " " + std::to_string(mouse.y) + " " +
          std::to_string(mouse.buttons) + " at " + std::to_string(platform::Microseconds()));
      last = mouse;
    }
    if (!platform::KeyPressed()) continue;
    const std::uint8_t key = platform::ReadKey();
    Say("key " + std::to_string(key) + " at " + std::to_string(platform::Microseconds()));
    if (key == 'p' || key == 'P') {
      for (const char* line : {"one", "two", "three"}) {
        platform::PrinterWriteLine(line);
        Say(std::to_string(platform::IoResult()));
      }
    }
    if (key == 27) platform::EndProgram(5);
    platform::Delay(static_cast<std::uint16_t>(key));  // a wait of its own between inputs
  }
}

Outcome RunRecorded(std::string_view scriptText, bool mouse, bool record) {
  const Script script = ParseScript(scriptText);
  EXPECT_EQ(script.error, "") << scriptText;
  test_support::TempFolder folder;
  HeadlessSettings settings{
      .outDir = folder.path(), .mousePresent = mouse, .pointerSpanX = 304, .pointerSpanY = 184};
  const auto recordFile = folder / "run.record";
  if (record) {
    EXPECT_EQ(StartRecording(recordFile, PcSettingsFor(settings, script)), std::nullopt);
  }
  Outcome run{.outcome = RunHeadless(settings, script, Stamper)};
  if (record) {
    EXPECT_EQ(StopRecording(), std::nullopt);
  }
  run.console = test_support::ReadFileText(folder / "console.txt");
  run.printer = test_support::ReadFileText(folder / "printer.bin");
  run.exit = test_support::ReadFileText(folder / "exit.txt");
  if (record) run.record = test_support::ReadFileText(recordFile);
  return run;
}

constexpr std::string_view kTour =
    "locks nCs\n"
    "sync\n"
    "mouse 100 50\n"
    "key a\n"
    "type Bc\n"
    "printer fail-after 4\n"
    "key p\n"
    "key p\n"
    "click right\n"
    "click middle\n"
    "wait 700\n"
    "press left\n"
    "mouse 304 184\n"
    "wait 3\n"
    "release left\n"
    "printer online\n"
    "key p Up\n"
    "key Esc\n";

class RecordTest : public testing::TestWithParam<bool> {};

TEST_P(RecordTest, ReplayingTheRecordSeesEveryInputAtTheSameMoment) {
  const bool mouse = GetParam();
  const Outcome recorded = RunRecorded(kTour, mouse, true);
  ASSERT_EQ(recorded.exit, "5\n");
  ASSERT_NE(recorded.printer, "");
  const Outcome replayed = RunRecorded(recorded.record, true, false);
  EXPECT_EQ(replayed.console, recorded.console);
  EXPECT_EQ(replayed.printer, recorded.printer);
  EXPECT_EQ(replayed.exit, recorded.exit);
  // The printer failed after one line of the second "p", and so it does again.
  EXPECT_NE(recorded.console.find("\n0\n160\n160\n"), std::string::npos) << recorded.console;
  EXPECT_NE(recorded.record.find("printer fail-after 1\n"), std::string::npos) << recorded.record;
  // The tour starts with `locks`, as records made before they named their
  // held-button rule did: it ran with the old rule, and its record says so.
  EXPECT_NE(recorded.record.find("\nlocks nCs\nheld-button every-pass\n"), std::string::npos)
      << recorded.record;
}

INSTANTIATE_TEST_SUITE_P(RecordTest, RecordTest, test_support::kWithAndWithoutMouse,
                         test_support::MouseCaseName);

TEST(RecordTest, ARecordCutShortReplaysUpToItsEnd) {
  const Outcome recorded = RunRecorded(kTour, true, true);
  // Cut before the moment of the first "p" (Caps Lock is on, so "c" reads as
  // 67): the replay stops waiting there.
  const std::size_t cut = recorded.record.rfind("at ", recorded.record.find("down P"));
  ASSERT_NE(cut, std::string::npos);
  const Outcome replayed = RunRecorded(recorded.record.substr(0, cut), true, false);
  EXPECT_EQ(replayed.exit, "waiting\n");
  EXPECT_EQ(replayed.printer, "");
  ASSERT_LT(replayed.console.size(), recorded.console.size());
  EXPECT_EQ(recorded.console.substr(0, replayed.console.size()), replayed.console);
  EXPECT_NE(replayed.console.find("key 67 at"), std::string::npos) << replayed.console;
}

}  // namespace
}  // namespace host
