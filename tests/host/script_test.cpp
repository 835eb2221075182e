#include "host/common/script.h"

#include <gtest/gtest.h>

#include "host/common/record_player.h"
#include "platform/key_translation.h"
#include "platform/mouse_driver.h"

namespace host {
namespace {

TEST(ScriptTest, ParsesEachCommand) {
  const Script script = ParseScript(
      "# a comment\n"
      "\n"
      "  wait 250\n"
      "sync\n"
      "pause\n"
      "key Esc\n"
      "type a B\n"
      "mouse 303 184\n"
      "click\n"
      "click right\n"
      "press middle\n"
      "release middle\n"
      "shot menu-page.1\n"
      "printer fail-after 3\r\n"
      "printer offline\n"
      "printer online");
  ASSERT_EQ(script.error, "");
  ASSERT_EQ(script.commands.size(), 14u);
  const auto& c = script.commands;

  EXPECT_EQ(c[0].kind, CommandKind::Wait);
  EXPECT_EQ(c[0].milliseconds, 250u);
  EXPECT_EQ(c[0].line, 3);
  EXPECT_EQ(c[1].kind, CommandKind::Sync);
  EXPECT_EQ(c[2].kind, CommandKind::Pause);
  EXPECT_EQ(c[3].kind, CommandKind::Keys);
  EXPECT_EQ(c[3].strokes, std::vector<KeyStroke>{*KeyStrokeForName("Esc")});
  EXPECT_EQ(c[4].kind, CommandKind::Keys);
  EXPECT_EQ(c[4].strokes,
            (std::vector<KeyStroke>{*KeyStrokeForCharacter('a'), *KeyStrokeForCharacter(' '),
                                    *KeyStrokeForCharacter('B')}));
  EXPECT_EQ(c[5].kind, CommandKind::Mouse);
  EXPECT_EQ(c[5].x, 303u);
  EXPECT_EQ(c[5].y, 184u);
  EXPECT_EQ(c[6].kind, CommandKind::Click);
  EXPECT_EQ(c[6].button, platform::kLeftButton);
  EXPECT_EQ(c[7].button, platform::kRightButton);
  EXPECT_EQ(c[8].kind, CommandKind::Press);
  EXPECT_EQ(c[8].button, platform::kMiddleButton);
  EXPECT_EQ(c[9].kind, CommandKind::Release);
  EXPECT_EQ(c[10].kind, CommandKind::Shot);
  EXPECT_EQ(c[10].name, "menu-page.1");
  EXPECT_EQ(c[11].kind, CommandKind::Printer);
  EXPECT_EQ(c[11].printer, PrinterState::FailAfter);
  EXPECT_EQ(c[11].writes, 3u);
  EXPECT_EQ(c[11].line, 14);
  EXPECT_EQ(c[12].printer, PrinterState::Offline);
  EXPECT_EQ(c[13].printer, PrinterState::Online);
}

TEST(ScriptTest, ParsesARecord) {
  const Script script = ParseScript(
      "# recorded\n"
      "locks NcS\n"
      "no-mouse\n"
      "at 12.5\n"
      "down a\n"
      "up 0xe048\n"
      "at 0.000001\n"
      "pointer 758 0\n"
      "at 7\n"
      "close\n");
  ASSERT_EQ(script.error, "");
  EXPECT_EQ(script.lockStates, platform::kNumLockBit | platform::kScrollLockBit);
  EXPECT_TRUE(script.noMouse);
  ASSERT_EQ(script.commands.size(), 7u);
  const auto& c = script.commands;
  EXPECT_EQ(c[0].kind, CommandKind::At);
  EXPECT_EQ(c[0].moment, 12'500'000u);
  EXPECT_EQ(c[0].line, 4);
  EXPECT_EQ(c[1].kind, CommandKind::Down);
  EXPECT_EQ(c[1].scanCode, 0x1Eu);
  EXPECT_EQ(c[2].kind, CommandKind::Up);
  EXPECT_EQ(c[2].scanCode, 0xE048u);
  EXPECT_EQ(c[3].moment, 1u);
  EXPECT_EQ(c[4].kind, CommandKind::Pointer);
  EXPECT_EQ(c[4].x, 758u);
  EXPECT_EQ(c[4].y, 0u);
  EXPECT_EQ(c[5].moment, 7'000'000u);
  EXPECT_EQ(c[6].kind, CommandKind::Close);
  // Without them the PC starts as it always did.
  EXPECT_EQ(ParseScript("sync\n").lockStates, std::nullopt);
  EXPECT_FALSE(ParseScript("sync\n").noMouse);
}

// The last value within each bound is still taken: on either axis, at either
// end of the E0-prefixed scan codes, and a whole day of emulated time.
TEST(ScriptTest, TheLastValueWithinEachLimitIsTaken) {
  const Script script = ParseScript(
      "pointer 32767 0\npointer 0 32767\nwait 86399999\nat 86400\n"
      "down 0x7F\ndown 0xE001\nup 0xE07F\n");
  ASSERT_EQ(script.error, "");
  ASSERT_EQ(script.commands.size(), 7u);
  const auto& c = script.commands;
  EXPECT_EQ(std::pair(c[0].x, c[0].y), std::pair(32767u, 0u));
  EXPECT_EQ(std::pair(c[1].x, c[1].y), std::pair(0u, 32767u));
  EXPECT_EQ(c[2].milliseconds, 86'399'999u);
  EXPECT_EQ(c[3].moment, 86'400'000'000u);
  EXPECT_EQ(c[4].scanCode, 0x7Fu);
  EXPECT_EQ(c[5].scanCode, 0xE001u);
  EXPECT_EQ(c[6].scanCode, 0xE07Fu);
}

TEST(ScriptTest, KeysOfARecordReadBackAsTheyWereWritten) {
  for (const std::uint16_t code :
       {0x01, 0x1D, 0x1E, 0x0B, 0x2A, 0x29, 0x3B, 0x58, 0x7F, 0xE01D, 0xE046, 0xE048, 0xE051}) {
    const std::string name = KeyName(code);
    EXPECT_EQ(ScanCodeForKey(name), code) << name;
  }
  EXPECT_EQ(KeyName(0x1E), "A");
  EXPECT_EQ(KeyName(0xE048), "Up");
  EXPECT_EQ(KeyName(0x1D), "0x1D");
  for (const std::string_view letters : {"ncs", "NCS", "nCs", "NcS"}) {
    const auto states = LockStatesForLetters(letters);
    ASSERT_TRUE(states) << letters;
    EXPECT_EQ(LockLetters(*states), letters);
  }
}

TEST(ScriptTest, SeveralKeyNamesGoDownInOneInstant) {
  const Script script = ParseScript("key Down Down Shift-H\n");
  ASSERT_EQ(script.error, "");
  ASSERT_EQ(script.commands.size(), 1u);
  KeyStroke together = *KeyStrokeForName("Down");
  for (const char* name : {"Down", "Shift-H"}) {
    const KeyStroke stroke = *KeyStrokeForName(name);
    together.insert(together.end(), stroke.begin(), stroke.end());
  }
  EXPECT_EQ(script.commands[0].strokes, std::vector<KeyStroke>{together});
}

TEST(ScriptTest, TypeKeepsTheRestOfTheLineAsWritten) {
  const Script script = ParseScript("type  two  spaces # not a comment \n");
  ASSERT_EQ(script.error, "");
  ASSERT_EQ(script.commands.size(), 1u);
  // One blank separates the command; everything after it is text.
  EXPECT_EQ(script.commands[0].strokes.size(), std::string(" two  spaces # not a comment ").size());
  EXPECT_EQ(script.commands[0].strokes.front(), *KeyStrokeForCharacter(' '));
}

TEST(ScriptTest, ReportsTheFirstBadLineAndKeepsNoCommands) {
  struct Case {
    std::string_view text;
    std::string error;
  };
  const Case cases[] = {
      {"sync\njump 3\n", "line 2: unknown command \"jump\""},
      {"wait\n", "line 1: wait needs a number of milliseconds"},
      {"wait -5\n", "line 1: wait needs a number of milliseconds"},
      {"wait 10ms\n", "line 1: wait needs a number of milliseconds"},
      {"wait 99999999999\n", "line 1: wait needs a number of milliseconds"},
      {"sync now\n", "line 1: sync takes nothing after it"},
      {"# c\n\nkey Escape\n", "line 3: unknown key \"Escape\""},
      {"key Shift-\n", "line 1: unknown key \"Shift-\""},
      {"key A Bogus\n", "line 1: unknown key \"Bogus\""},
      {"key\n", "line 1: key needs a key name"},
      {"type\n", "line 1: type needs text"},
      {"type caf\xe9\n", "line 1: cannot type character code 233"},
      {"mouse 10\n", "line 1: mouse needs a pixel position X Y"},
      {"mouse -1 5\n", "line 1: mouse needs a pixel position X Y"},
      {"click left right\n", "line 1: click needs left, right or middle"},
      {"press\n", "line 1: press needs left, right or middle"},
      {"release up\n", "line 1: release needs left, right or middle"},
      {"shot\n", "line 1: shot needs a name of letters, digits, '_', '-' and '.'"},
      {"shot ../escape\n", "line 1: shot needs a name of letters, digits, '_', '-' and '.'"},
      {"shot .hidden\n", "line 1: shot needs a name of letters, digits, '_', '-' and '.'"},
      {"shot a/b\n", "line 1: shot needs a name of letters, digits, '_', '-' and '.'"},
      {"printer busy\n", "line 1: printer needs online, offline or fail-after N"},
      {"printer fail-after\n", "line 1: printer needs online, offline or fail-after N"},
      {"printer fail-after x\n", "line 1: printer needs online, offline or fail-after N"},
      {"at\n", "line 1: at needs a moment in seconds, such as 12.345678"},
      {"at soon\n", "line 1: at needs a moment in seconds, such as 12.345678"},
      {"at 1.\n", "line 1: at needs a moment in seconds, such as 12.345678"},
      {"at .5\n", "line 1: at needs a moment in seconds, such as 12.345678"},
      {"at 1.2345678\n", "line 1: at needs a moment in seconds, such as 12.345678"},
      {"at 1.5e3\n", "line 1: at needs a moment in seconds, such as 12.345678"},
      {"at -1\n", "line 1: at needs a moment in seconds, such as 12.345678"},
      {"down Shift-A\n", "line 1: down needs one key: a key name or a scan code such as 0x1D"},
      {"up A B\n", "line 1: up needs one key: a key name or a scan code such as 0x1D"},
      {"down 0x0\n", "line 1: down needs one key: a key name or a scan code such as 0x1D"},
      {"down 0x80\n", "line 1: down needs one key: a key name or a scan code such as 0x1D"},
      {"down 0xE100\n", "line 1: down needs one key: a key name or a scan code such as 0x1D"},
      {"down 0xE000\n", "line 1: down needs one key: a key name or a scan code such as 0x1D"},
      {"up 0xE080\n", "line 1: up needs one key: a key name or a scan code such as 0x1D"},
      {"down 0x1G\n", "line 1: down needs one key: a key name or a scan code such as 0x1D"},
      {"pointer 5\n", "line 1: pointer needs a driver position X Y"},
      {"pointer 40000 5\n", "line 1: pointer needs a driver position X Y"},
      {"pointer 5 40000\n", "line 1: pointer needs a driver position X Y"},
      {"pointer 32768 0\n", "line 1: pointer needs a driver position X Y"},
      {"pointer 0 32768\n", "line 1: pointer needs a driver position X Y"},
      {"pointer 1 2 3\n", "line 1: pointer needs a driver position X Y"},
      {"close now\n", "line 1: close takes nothing after it"},
      {"locks ncs\nsync\nlocks NCS\n", "line 3: locks must come before every other command"},
      {"sync\nno-mouse\n", "line 2: no-mouse must come before every other command"},
      {"locks nc\n", "line 1: locks needs three letters N/n, C/c, S/s, such as nCs"},
      {"locks CNS\n", "line 1: locks needs three letters N/n, C/c, S/s, such as nCs"},
      {"no-mouse please\n", "line 1: no-mouse takes nothing after it"},
      {"held-button\n", "line 1: held-button needs repeat or every-pass"},
      {"held-button repeat now\n", "line 1: held-button needs repeat or every-pass"},
      {"sync\nheld-button repeat\n", "line 2: held-button must come before every other command"},
  };
  for (const Case& c : cases) {
    const Script script = ParseScript(c.text);
    EXPECT_EQ(script.error, c.error) << c.text;
    EXPECT_TRUE(script.commands.empty()) << c.text;
    EXPECT_EQ(script.lockStates, std::nullopt) << c.text;
  }
}

TEST(ScriptTest, TheHeldButtonRuleIsTheNamedOneElseARecordsFromBeforeItElseTheRepeat) {
  using platform::HeldButtons;
  struct Case {
    std::string_view text;
    HeldButtons rule;
  };
  for (const Case& c : {
           Case{"sync\n", HeldButtons::Repeat},
           Case{"locks ncs\nat 1\npress left\n", HeldButtons::EveryPass},
           Case{"locks ncs\nheld-button repeat\nat 1\n", HeldButtons::Repeat},
           Case{"held-button every-pass\nno-mouse\nsync\n", HeldButtons::EveryPass},
       }) {
    const Script script = ParseScript(c.text);
    ASSERT_EQ(script.error, "") << c.text;
    EXPECT_EQ(HeldButtonsOf(script), c.rule) << c.text;
    // The recorder writes the rule's word, which reads back as the rule.
    const Script named = ParseScript("held-button " + std::string(HeldButtonWord(c.rule)) + "\n");
    EXPECT_EQ(HeldButtonsOf(named), c.rule) << c.text;
  }
}

TEST(ScriptTest, OnlyARecordPlaysBackAsItGoes) {
  const Script record = ParseScript(
      "locks ncs\nat 1\ndown Esc\nup Esc\npointer 3 4\npress left\nrelease left\n"
      "shot a\nprinter offline\nclose\n");
  ASSERT_EQ(record.error, "");
  EXPECT_EQ(PlaybackProblem(record), std::nullopt);
  for (const std::string_view line :
       {"sync", "wait 5", "key Esc", "type x", "mouse 1 1", "click", "pause"}) {
    const Script script = ParseScript("at 1\ndown Esc\n" + std::string(line) + "\n");
    ASSERT_EQ(script.error, "");
    const auto problem = PlaybackProblem(script);
    ASSERT_TRUE(problem) << line;
    EXPECT_EQ(problem->substr(0, 8), "line 3: ") << line;
  }
}

}  // namespace
}  // namespace host
