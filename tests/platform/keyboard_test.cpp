// Scan-code translation (a pure rule) and the BIOS keyboard: type-ahead, the
// library's KeyPressed/ReadKey, lock keys and lights, Ctrl-Break.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "platform/pc.h"
#include "tests/support/exit_code.h"
#include "tests/support/fake_host.h"

namespace platform {
namespace {

using test_support::ExitCodeOf;

using fake_host::Host;

constexpr std::uint8_t kShift = kLeftShiftBit;
constexpr std::uint8_t kCaps = kCapsLockBit;
constexpr std::uint8_t kNum = kNumLockBit;

struct TranslationCase {
  std::uint16_t scanCode;
  std::uint8_t flags;
  std::optional<std::pair<int, int>> keystroke;  // character, scan code
};

TEST(TranslateKey, UsLayoutUnderShiftLockAndControlStates) {
  const std::vector<TranslationCase> cases = {
      // letters: Shift xor Caps Lock; Ctrl gives control codes, Alt extended keys
      {0x23, 0, std::pair{'h', 0x23}},
      {0x23, kCaps, std::pair{72, 0x23}},
      {0x23, kRightShiftBit, std::pair{'H', 0x23}},
      {0x23, kShift | kCaps, std::pair{'h', 0x23}},
      {0x1E, kCtrlBit, std::pair{1, 0x1E}},
      {0x2C, kCtrlBit | kCaps, std::pair{26, 0x2C}},
      {0x23, kAltBit, std::pair{0, 0x23}},
      // digits and punctuation: Shift only, Caps Lock leaves them alone
      {0x02, 0, std::pair{'1', 0x02}},
      {0x02, kShift, std::pair{'!', 0x02}},
      {0x02, kCaps, std::pair{'1', 0x02}},
      {0x0B, kShift, std::pair{')', 0x0B}},
      {0x35, kShift, std::pair{'?', 0x35}},
      {0x27, kShift | kCaps, std::pair{':', 0x27}},
      {0x29, 0, std::pair{'`', 0x29}},
      {0x2B, kShift, std::pair{'|', 0x2B}},
      // keys with fixed codes
      {0x1C, 0, std::pair{13, 0x1C}},
      {0x01, kShift, std::pair{27, 0x01}},
      {0x0E, 0, std::pair{8, 0x0E}},
      {0x0F, 0, std::pair{9, 0x0F}},
      {0x0F, kShift, std::pair{0, 0x0F}},
      {0x39, kCaps, std::pair{32, 0x39}},
      // function keys
      {0x3B, 0, std::pair{0, 0x3B}},
      {0x44, 0, std::pair{0, 0x44}},
      {0x57, 0, std::pair{0, 0x85}},
      {0x58, 0, std::pair{0, 0x86}},
      {0x3B, kShift, std::pair{0, 0x54}},
      {0x44, kAltBit, std::pair{0, 0x71}},
      // grey cursor block: extended whatever Num Lock and Shift say
      {0xE048, 0, std::pair{0, kScanUp}},
      {0xE049, kNum, std::pair{0, kScanPgUp}},
      {0xE050, kNum | kShift, std::pair{0, kScanDown}},
      {0xE051, 0, std::pair{0, kScanPgDn}},
      {0xE01C, 0, std::pair{13, 0x1C}},
      {0xE035, 0, std::pair{'/', 0x35}},
      // keypad: digits when Num Lock xor Shift, otherwise cursor keys
      {0x48, 0, std::pair{0, kScanUp}},
      {0x48, kNum, std::pair{'8', 0x48}},
      {0x48, kNum | kShift, std::pair{0, kScanUp}},
      {0x48, kShift, std::pair{'8', 0x48}},
      {0x4B, 0, std::pair{0, kScanLeft}},
      {0x4D, kNum, std::pair{'6', 0x4D}},
      {0x53, kNum, std::pair{'.', 0x53}},
      {0x4C, 0, std::nullopt},
      {0x4C, kNum, std::pair{'5', 0x4C}},
      {0x4A, 0, std::pair{'-', 0x4A}},
      {0x4E, kNum, std::pair{'+', 0x4E}},
      {0x37, 0, std::pair{'*', 0x37}},
      // keys that put nothing into the buffer
      {0x2A, 0, std::nullopt},
      {0x1D, 0, std::nullopt},
      {0x38, 0, std::nullopt},
      {0x3A, 0, std::nullopt},
      {0x45, 0, std::nullopt},
      {0xE01D, 0, std::nullopt},
      {0x02, kCtrlBit, std::nullopt},
      {0x7F, 0, std::nullopt},
      // just past the keypad's table, plain and grey (SysRq)
      {0x54, 0, std::nullopt},
      {0x54, kNum, std::nullopt},
      {0xE054, 0, std::nullopt},
      {0xE123, 0, std::nullopt},
  };
  for (const TranslationCase& c : cases) {
    const std::optional<Keystroke> got = TranslateKey(c.scanCode, c.flags);
    std::optional<std::pair<int, int>> pair;
    if (got) pair = std::pair<int, int>{got->character, got->scanCode};
    EXPECT_EQ(pair, c.keystroke) << std::hex << "scan " << c.scanCode << " flags " << int{c.flags};
  }
}

class KeyboardTest : public ::testing::Test {
 protected:
  void SetUp() override { fake_host::Reset(); }

  static void Press(std::uint16_t scanCode) {
    NotifyKey(scanCode, true);
    NotifyKey(scanCode, false);
  }
};

TEST_F(KeyboardTest, TypeAheadHoldsSixteenKeysAndDropsTheRest) {
  constexpr std::uint16_t kRowQtoP[] = {0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19};
  constexpr std::uint16_t kRowAtoL[] = {0x1E, 0x1F, 0x20, 0x21, 0x22, 0x23, 0x24, 0x25, 0x26};
  for (std::uint16_t code : kRowQtoP) Press(code);
  for (std::uint16_t code : kRowAtoL) Press(code);
  std::string read;
  while (KeyPressed()) read.push_back(static_cast<char>(ReadKey()));
  EXPECT_EQ(read, "qwertyuiopasdfgh");
}

TEST_F(KeyboardTest, KeyPressedWithNothingWaitingPollsTheHostOnce) {
  EXPECT_FALSE(KeyPressed());
  EXPECT_EQ(Host.inputPolls, 1u);
  Press(0x1E);
  EXPECT_TRUE(KeyPressed());
  EXPECT_TRUE(KeyPressed());  // nothing consumed
  EXPECT_EQ(Host.inputPolls, 1u);
  EXPECT_EQ(ReadKey(), 'a');
}

TEST_F(KeyboardTest, ExtendedKeysReadAsZeroThenTheirScanCode) {
  Press(0xE048);
  Press(0x51);  // keypad PgDn, Num Lock off
  std::vector<int> read;
  while (KeyPressed()) read.push_back(ReadKey());
  EXPECT_EQ(read, (std::vector<int>{0, kScanUp, 0, kScanPgDn}));
}

TEST_F(KeyboardTest, ShiftAppliesWhileHeld) {
  NotifyKey(0x36, true);
  Press(0x23);
  NotifyKey(0x36, false);
  Press(0x23);
  EXPECT_EQ(ReadKey(), 'H');
  EXPECT_EQ(ReadKey(), 'h');
  EXPECT_EQ(KeyboardFlags() & (kLeftShiftBit | kRightShiftBit), 0);
}

TEST_F(KeyboardTest, ReadKeyWaitsForAKey) {
  Host.inputPollLimit = 25;  // then the fake host presses Ctrl-Break
  EXPECT_EQ(ExitCodeOf([] { ReadKey(); }), kCtrlBreakExitCode);
  EXPECT_EQ(Host.inputPolls, 26u);
}

TEST_F(KeyboardTest, CtrlBreakEmptiesTheBufferAndEndsTheProgram) {
  for (std::uint16_t breakKey : {0xE046, 0x46}) {
    fake_host::Reset();
    Press(0x1E);
    Press(0xE048);
    NotifyKey(0x1D, true);
    Press(breakKey);
    EXPECT_FALSE(KeyboardStatus()) << breakKey;
    EXPECT_EQ(KeyboardFlags() & kScrollLockBit, 0) << breakKey;
    EXPECT_EQ(ExitCodeOf([] { KeyPressed(); }), 255) << breakKey;
    EXPECT_EQ(ExitCodeOf([] { ReadKey(); }), 255) << breakKey;
  }
}

TEST_F(KeyboardTest, LockKeysToggleTheirBitsAndLightsAtOnce) {
  Host.micros = 777;
  NotifyKey(0x3A, true);
  NotifyKey(0x3A, true);  // typematic repeat while held: no second toggle
  NotifyKey(0x3A, false);
  EXPECT_EQ(KeyboardFlags(), kCapsLockBit);
  EXPECT_EQ(KeyboardLights(), kCapsLockBit);
  Press(0x23);
  EXPECT_EQ(ReadKey(), 72);  // "h" with Caps Lock

  Press(0x45);
  Press(0x46);
  Press(0x3A);
  EXPECT_EQ(KeyboardFlags(), kNumLockBit | kScrollLockBit);
  const std::vector<LightChange> changes = TakeLightChanges();
  std::vector<int> lights;
  for (const LightChange& change : changes) {
    EXPECT_EQ(change.micros, 777u);
    lights.push_back(change.lights);
  }
  EXPECT_EQ(lights, (std::vector<int>{0x40, 0x60, 0x70, 0x30}));
  EXPECT_FALSE(KeyPressed());
}

TEST_F(KeyboardTest, StatusCallCopiesTheLockBitsToTheLights) {
  KeyboardFlags() |= kNumLockBit;  // as the program sets the lock states
  EXPECT_EQ(KeyboardLights(), 0);
  EXPECT_TRUE(TakeLightChanges().empty());

  Host.micros = 1000;
  EXPECT_FALSE(KeyboardStatus());
  Host.micros = 2000;
  KeyboardFlags() ^= kCapsLockBit | kNumLockBit;
  KeyboardStatus();
  KeyboardStatus();  // no change: nothing recorded
  EXPECT_EQ(KeyboardLights(), kCapsLockBit);
  EXPECT_EQ(KeyboardStatusCalls(), 3u);

  const std::vector<LightChange> changes = TakeLightChanges();
  ASSERT_EQ(changes.size(), 2u);
  EXPECT_EQ(changes[0].micros, 1000u);
  EXPECT_EQ(changes[0].lights, kNumLockBit);
  EXPECT_EQ(changes[1].micros, 2000u);
  EXPECT_EQ(changes[1].lights, kCapsLockBit);
  EXPECT_TRUE(TakeLightChanges().empty());

  Press(0x1E);
  EXPECT_TRUE(KeyboardStatus());
  EXPECT_TRUE(KeyPressed());  // the status call consumed nothing
}

TEST_F(KeyboardTest, PowerOnTakesTheHostsLockStates) {
  fake_host::Reset(true, kNumLockBit | 0x0F);
  EXPECT_EQ(KeyboardFlags(), kNumLockBit);
  EXPECT_EQ(KeyboardLights(), kNumLockBit);
  EXPECT_TRUE(TakeLightChanges().empty());
  Press(0x48);
  EXPECT_EQ(ReadKey(), '8');
}

}  // namespace
}  // namespace platform
