#include "host/common/script.h"

#include <gtest/gtest.h>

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
  EXPECT_EQ(c[4].strokes, (std::vector<KeyStroke>{*KeyStrokeForCharacter('a'),
                                                  *KeyStrokeForCharacter(' '),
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
  };
  for (const Case& c : cases) {
    const Script script = ParseScript(c.text);
    EXPECT_EQ(script.error, c.error) << c.text;
    EXPECT_TRUE(script.commands.empty()) << c.text;
  }
}

}  // namespace
}  // namespace host
