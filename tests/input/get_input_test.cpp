#include "input/get_input.h"

#include <gtest/gtest.h>

#include "input/mouse.h"
#include "platform/bios_keyboard.h"
#include "platform/mouse_driver.h"
#include "platform/program.h"
#include "tests/input/input_fixture.h"
#include "tests/support/cases.h"

namespace input_test {
namespace {

using input::GetInput;

struct KeyCase {
  const char* what;
  std::vector<std::uint16_t> presses;  // make codes in order; Shift is held while later keys go
  std::uint8_t locks;
  int code;
  bool print;
  friend void PrintTo(const KeyCase& c, std::ostream* out) { *out << c.what; }
};

class KeyCodes : public InputTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(KeyCodes, ReturnsTheCodeOfTheKeyAsTyped) {
  const KeyCase& c = GetParam();
  platform::KeyboardFlags() = c.locks;
  for (std::uint16_t scan : c.presses) platform::NotifyKey(scan, true);
  for (std::uint16_t scan : c.presses) platform::NotifyKey(scan, false);
  EXPECT_EQ(GetInput(), c.code) << c.what;
  EXPECT_EQ(input::Input.PrintRequested, c.print) << c.what;
  EXPECT_FALSE(platform::KeyPressed()) << c.what << ": an extended key is read in one call";
}

INSTANTIATE_TEST_SUITE_P(
    Keys, KeyCodes,
    ::testing::Values(KeyCase{"h", {kLetterH}, 0, 'h', false},
                      KeyCase{"Shift-H is Up's code", {kShiftKey, kLetterH}, 0, 72, false},
                      KeyCase{"h under Caps Lock", {kLetterH}, 0x40, 72, false},
                      KeyCase{"Shift-h under Caps Lock", {kShiftKey, kLetterH}, 0x40, 'h', false},
                      KeyCase{"P prints", {kShiftKey, kLetterP}, 0, 80, true},
                      KeyCase{"p prints", {kLetterP}, 0, 112, true},
                      KeyCase{"Down does not print", {kGreyDown}, 0, 80, false},
                      KeyCase{"Up", {kGreyUp}, 0, 72, false},
                      KeyCase{"PgUp", {0xE049}, 0, 73, false},
                      KeyCase{"PgDn", {0xE051}, 0, 81, false},
                      KeyCase{"Right arrow", {0xE04D}, 0, 77, false},
                      KeyCase{"F7", {0x41}, 0, 65, false},
                      KeyCase{"keypad 8 without Num Lock", {0x48}, 0, 72, false},
                      KeyCase{"Esc", {kEscKey}, 0, 27, false}));

struct ClickCase {
  int x;
  int y;
  int code;
  bool print;
  friend void PrintTo(const ClickCase& c, std::ostream* out) {
    test_support::PrintFields(out, c.x, c.y, c.code, c.print);
  }
};

class Clicks : public InputTest, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(Clicks, HotZonesAreStrictOnTheirEdges) {
  const ClickCase& c = GetParam();
  platform::NotifyMousePosition(UnitsForX(c.x), UnitsForY(c.y));
  platform::NotifyMouseButtons(platform::kLeftButton);
  EXPECT_EQ(GetInput(), c.code) << c.x << "," << c.y;
  EXPECT_EQ(input::Input.PrintRequested, c.print);
  EXPECT_TRUE(input::Mouse.Clicked);
  EXPECT_EQ(input::Mouse.X, c.x);
  EXPECT_EQ(input::Mouse.Y, c.y);
}

INSTANTIATE_TEST_SUITE_P(
    Zones, Clicks,
    ::testing::Values(ClickCase{54, 168, 80, true}, ClickCase{53, 168, 32, false},
                      ClickCase{107, 184, 80, true}, ClickCase{108, 170, 32, false},
                      ClickCase{6, 168, 72, false}, ClickCase{24, 168, 72, false},
                      ClickCase{25, 168, 32, false}, ClickCase{27, 168, 80, false},
                      ClickCase{46, 168, 80, false}, ClickCase{47, 168, 32, false},
                      ClickCase{109, 168, 27, false}, ClickCase{161, 168, 27, false},
                      ClickCase{162, 168, 32, false}, ClickCase{54, 167, 32, false},
                      ClickCase{1, 1, 32, false}, ClickCase{0, 0, 32, false}));

TEST_F(InputTest, RightAndMiddleButtonsClickLikeTheLeft) {
  for (std::uint8_t button : {platform::kRightButton, platform::kMiddleButton}) {
    platform::NotifyMousePosition(UnitsForX(10), UnitsForY(170));
    platform::NotifyMouseButtons(button);
    EXPECT_EQ(GetInput(), 72);
    platform::NotifyMouseButtons(0);
  }
}

TEST_F(InputTest, AClickWinsOverAWaitingKeyAndTheKeyStays) {
  platform::NotifyKey(kLetterA, true);
  platform::NotifyKey(kLetterA, false);
  platform::NotifyMousePosition(UnitsForX(30), UnitsForY(170));
  platform::NotifyMouseButtons(platform::kLeftButton);
  EXPECT_EQ(GetInput(), 80);
  ASSERT_TRUE(platform::KeyPressed());
  EXPECT_EQ(platform::ReadKey(), 'a');
}

TEST_F(InputTest, AfterEscTheNextCallWaitsUntilTheButtonsAreUp) {
  platform::NotifyMousePosition(UnitsForX(120), UnitsForY(170));
  platform::NotifyMouseButtons(platform::kLeftButton);
  EXPECT_EQ(GetInput(), 27);
  EXPECT_TRUE(input::Input.EscapeLatch);
  // Still held: the next call must not take it as a click. The button goes up
  // at the tenth poll, and a key arrives later.
  fake_host::ButtonsAt(fake_host::Host.inputPolls + 10, 0);
  fake_host::KeyAt(fake_host::Host.inputPolls + 20, kLetterA);
  EXPECT_EQ(GetInput(), 'a');
  EXPECT_FALSE(input::Mouse.Clicked);
  EXPECT_FALSE(input::Input.EscapeLatch);
}

TEST_F(InputTest, AHeldButtonRepeatsAClickWithoutEsc) {
  platform::NotifyMousePosition(UnitsForX(10), UnitsForY(170));
  platform::NotifyMouseButtons(platform::kLeftButton);
  EXPECT_EQ(GetInput(), 72);
  EXPECT_EQ(GetInput(), 72);
}

TEST_F(InputTest, ADownClickAfterPrintDoesNotPrint) {
  platform::NotifyKey(kShiftKey, true);
  platform::NotifyKey(kLetterP, true);
  EXPECT_EQ(GetInput(), 80);
  EXPECT_TRUE(input::Input.PrintRequested);
  platform::NotifyMousePosition(UnitsForX(30), UnitsForY(170));
  platform::NotifyMouseButtons(platform::kLeftButton);
  EXPECT_EQ(GetInput(), 80);
  EXPECT_FALSE(input::Input.PrintRequested);
}

TEST_F(InputTest, ThePointerIsDrawnWhileWaitingAndTheScreenIsRestoredWhereverItWent) {
  const std::vector<std::uint8_t> before = PaintScreen();
  platform::NotifyMousePosition(UnitsForX(100), UnitsForY(50));
  input::PollMouse();
  // The pointer wanders while the call waits; the screen is looked at midway.
  fake_host::MouseAt(fake_host::Host.inputPolls + 5, UnitsForX(304), UnitsForY(184));
  fake_host::MouseAt(fake_host::Host.inputPolls + 9, UnitsForX(0), UnitsForY(0));
  fake_host::MouseAt(fake_host::Host.inputPolls + 13, UnitsForX(150), UnitsForY(90));
  fake_host::KeyAt(fake_host::Host.inputPolls + 30, kLetterA);
  EXPECT_EQ(GetInput(), 'a');
  EXPECT_EQ(ScreenBytes(), before);
  EXPECT_EQ(input::Input.PointerX, 150);
  EXPECT_EQ(input::Input.PointerY, 90);
}

TEST_F(InputTest, ThePointerAppearsAtTheLastPolledPositionWithItsTransparentCorner) {
  PaintScreen();
  platform::NotifyMousePosition(UnitsForX(40), UnitsForY(20));
  input::PollMouse();
  fake_host::Host.inputPollLimit = fake_host::Host.inputPolls + 3;  // ends the wait with Ctrl-Break
  const std::vector<std::uint8_t> painted = ScreenBytes();
  EXPECT_THROW(GetInput(), platform::ProgramHalt);
  const std::vector<std::uint8_t> shown = ScreenBytes();
  EXPECT_EQ(shown[20 * 320 + 40], 200);                     // the pointer's first pixel
  EXPECT_EQ(shown[20 * 320 + 41], painted[20 * 320 + 41]);  // transparent: the screen shows
  EXPECT_EQ(shown[35 * 320 + 55], 207);                     // its last pixel
}

TEST_F(InputTest, WithoutAMouseOnlyAKeyEndsTheWaitAndTheDriverIsNeverAsked) {
  SetUpPc(false);
  const std::vector<std::uint8_t> before = PaintScreen();
  fake_host::KeyAt(50, kLetterA);
  EXPECT_EQ(GetInput(), 'a');
  EXPECT_EQ(ScreenBytes(), before);
  input::PollMouse();
  EXPECT_EQ(input::Mouse.X, 1);
  EXPECT_EQ(input::Mouse.Y, 1);
  EXPECT_FALSE(input::Mouse.Clicked);
}

TEST_F(InputTest, FlushKeysDropsBothHalvesOfExtendedKeys) {
  platform::NotifyKey(kGreyUp, true);
  platform::NotifyKey(kLetterA, true);
  input::FlushKeys();
  EXPECT_FALSE(platform::KeyPressed());
}

}  // namespace
}  // namespace input_test
