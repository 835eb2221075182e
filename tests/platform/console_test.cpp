// The console: cells, cursor, line ends and scrolling, graphics mode, the transcript.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/pc.h"
#include "tests/support/fake_host.h"

namespace platform {
namespace {

std::string Row(int row) {
  std::string text;
  for (int column = 0; column < kTextColumns; ++column) {
    text.push_back(static_cast<char>(
        Byte(kTextSegment, static_cast<std::uint16_t>((row * kTextColumns + column) * 2))));
  }
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

std::pair<int, int> Cursor() { return {ConsoleCursor().column, ConsoleCursor().row}; }

class ConsoleTest : public ::testing::Test {
 protected:
  void SetUp() override { fake_host::Reset(); }
};

struct ControlCase {
  const char* text;
  std::string row0;
  std::string row1;
  std::pair<int, int> cursor;
};

TEST_F(ConsoleTest, ControlCharactersMoveTheCursorAsTheBiosTeletypeDoes) {
  const std::vector<ControlCase> cases = {
      {"abc\rX", "Xbc", "", {1, 0}},     // CR: back to column 0, nothing erased
      {"abc\b\bY", "aYc", "", {2, 0}},   // BS: one column left, nothing erased
      {"\b\bZ", "Z", "", {1, 0}},        // BS stops at column 0
      {"a\ab", "ab", "", {2, 0}},        // BEL: no cell, no move
      {"ab\ncd", "ab", "  cd", {4, 1}},  // LF alone keeps the column
      {"ab\r\ncd", "ab", "cd", {2, 1}},
  };
  for (const ControlCase& c : cases) {
    fake_host::Reset();
    ConsoleWrite(c.text);
    EXPECT_EQ(Row(0), c.row0) << c.text;
    EXPECT_EQ(Row(1), c.row1) << c.text;
    EXPECT_EQ(Cursor(), c.cursor) << c.text;
  }
}

TEST_F(ConsoleTest, CharactersGetTheNormalAttribute) {
  Byte(kTextSegment, 1) = 0x4E;
  ConsoleWrite("Q");
  EXPECT_EQ(Byte(kTextSegment, 0), 'Q');
  EXPECT_EQ(Byte(kTextSegment, 1), kNormalAttribute);
}

TEST_F(ConsoleTest, TheEightiethColumnWrapsToTheNextRow) {
  ConsoleWrite(std::string(kTextColumns, '-'));
  EXPECT_EQ(Cursor(), (std::pair{0, 1}));
  ConsoleWrite("Z");
  EXPECT_EQ(Row(1), "Z");
}

TEST_F(ConsoleTest, TheBottomLineScrollsTheScreenUp) {
  for (int line = 0; line < kTextRows; ++line) ConsoleWriteLine("L" + std::to_string(line));
  EXPECT_EQ(Row(0), "L1");
  EXPECT_EQ(Row(kTextRows - 2), "L24");
  EXPECT_EQ(Row(kTextRows - 1), "");
  EXPECT_EQ(Byte(kTextSegment, (kTextRows - 1) * kTextColumns * 2 + 1), kNormalAttribute);
  EXPECT_EQ(Cursor(), (std::pair{0, kTextRows - 1}));

  // Filling the last cell also scrolls, and the cursor stays on the last row.
  ConsoleWrite(std::string(kTextColumns, '#'));
  EXPECT_EQ(Row(kTextRows - 2), std::string(kTextColumns, '#'));
  EXPECT_EQ(Cursor(), (std::pair{0, kTextRows - 1}));
}

TEST_F(ConsoleTest, WritingInGraphicsModeChangesNoPixelButMovesTheCursor) {
  SetVideoMode(VideoMode::Graphics320x200);
  for (std::uint16_t offset = 0; offset < 64000; ++offset) {
    Byte(kVideoSegment, offset) = static_cast<std::uint8_t>(offset * 7);
  }
  const std::vector<std::uint8_t> before(SegmentBytes(kVideoSegment, 0, kSegmentSize).begin(),
                                         SegmentBytes(kVideoSegment, 0, kSegmentSize).end());
  for (int line = 0; line < 30; ++line) ConsoleWriteLine("hidden " + std::to_string(line));
  ConsoleWrite("tail");
  const std::vector<std::uint8_t> after(SegmentBytes(kVideoSegment, 0, kSegmentSize).begin(),
                                        SegmentBytes(kVideoSegment, 0, kSegmentSize).end());
  EXPECT_EQ(before, after);
  EXPECT_EQ(Cursor(), (std::pair{4, kTextRows - 1}));
  EXPECT_EQ(Row(0), "hidden 6");  // the hidden window scrolled
  EXPECT_EQ(CurrentVideoMode(), VideoMode::Graphics320x200);
}

TEST_F(ConsoleTest, ClearAndTextModeBlankTheScreenAndHomeTheCursor) {
  ConsoleWrite("one\r\ntwo");
  ConsoleClear();
  EXPECT_EQ(Row(0), "");
  EXPECT_EQ(Row(1), "");
  EXPECT_EQ(Cursor(), (std::pair{0, 0}));

  SetVideoMode(VideoMode::Graphics320x200);
  ConsoleWrite("three");
  ConsoleTextMode();
  EXPECT_EQ(CurrentVideoMode(), VideoMode::Text80x25);
  EXPECT_EQ(Row(0), "");
  EXPECT_EQ(Cursor(), (std::pair{0, 0}));
}

TEST_F(ConsoleTest, CursorCanBePlacedButNotOffTheScreen) {
  SetConsoleCursor({10, 5});
  ConsoleWrite("x");
  EXPECT_EQ(Cursor(), (std::pair{11, 5}));
  SetConsoleCursor({200, 99});
  EXPECT_EQ(Cursor(), (std::pair{kTextColumns - 1, kTextRows - 1}));
}

TEST_F(ConsoleTest, TranscriptKeepsEverythingWithLfLineEnds) {
  ConsoleWriteLine("Hello");
  SetVideoMode(VideoMode::Graphics320x200);
  ConsoleWrite("in graphics\r\n");
  SetVideoMode(VideoMode::Text80x25);
  ConsoleWriteLine();
  ConsoleWrite("end");
  EXPECT_EQ(ConsoleTranscript(), "Hello\nin graphics\n\nend");
  fake_host::Reset();
  EXPECT_EQ(ConsoleTranscript(), "");
}

// A run of line feeds is one scroll, however long: the screen it leaves is the
// one the same text leaves written a character at a time.
TEST_F(ConsoleTest, AWriteAtOnceLeavesTheScreenOfOneCharacterAtATime) {
  const auto screen = [] {
    const auto cells = SegmentBytes(kTextSegment, 0, kTextColumns * kTextRows * 2);
    return std::pair{std::vector<std::uint8_t>(cells.begin(), cells.end()), Cursor()};
  };
  const std::vector<std::string> texts = {
      "top\n" + std::string(30000, '\n') + "end",
      std::string(24, '\n') + "a\n\nb",
      "x" + std::string(kTextRows + 3, '\n') + "\r\b\ay" + std::string(kTextColumns * 3, '-'),
      std::string(kTextRows * kTextColumns + 5, '#') + "\n\n",
  };
  for (const std::string& text : texts) {
    fake_host::Reset();
    ConsoleWriteLine("before");
    ConsoleWrite(text);
    const auto atOnce = screen();
    fake_host::Reset();
    ConsoleWriteLine("before");
    for (const char c : text) ConsoleWrite(std::string_view(&c, 1));
    EXPECT_EQ(screen(), atOnce) << text.size() << " bytes";
  }
  EXPECT_EQ(Row(kTextRows - 3), "#####");
}

TEST_F(ConsoleTest, TheTranscriptStopsAtItsLimitAndCountsTheRest) {
  ConsoleWrite(std::string(kTranscriptLimit - 2, 'a'));
  ConsoleWrite("\r\nbcd\r\n");
  EXPECT_EQ(ConsoleTranscript().size(), kTranscriptLimit);
  EXPECT_TRUE(ConsoleTranscript().ends_with("a\nb"));
  EXPECT_EQ(ConsoleTranscriptCut(), 3u);  // "cd\n": a CR is never kept
  // The screen goes on all the same.
  EXPECT_EQ(Row(kTextRows - 2), "bcd");
}

}  // namespace
}  // namespace platform
