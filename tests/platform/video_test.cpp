// Video BIOS modes, the colour registers through the BIOS and the ports, the
// port bus, and the vertical retrace.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "platform/pc.h"
#include "tests/support/fake_host.h"

namespace platform {
namespace {

using fake_host::Host;

struct Colour {
  int index;
  std::uint8_t red, green, blue;
};

std::array<std::uint8_t, 3> Register(int index) {
  return {ColourRegisters[index * 3], ColourRegisters[index * 3 + 1],
          ColourRegisters[index * 3 + 2]};
}

void ExpectColours(const std::vector<Colour>& colours) {
  for (const Colour& c : colours) {
    EXPECT_EQ(Register(c.index), (std::array<std::uint8_t, 3>{c.red, c.green, c.blue}))
        << "register " << c.index;
  }
}

class VideoTest : public ::testing::Test {
 protected:
  void SetUp() override { fake_host::Reset(); }
};

TEST_F(VideoTest, Mode13ClearsTheWholeWindowIncludingThePaletteSlot) {
  for (std::uint8_t& byte : SegmentBytes(kVideoSegment, 0, kSegmentSize)) byte = 0xA5;
  SetVideoMode(VideoMode::Graphics320x200);
  EXPECT_EQ(CurrentVideoMode(), VideoMode::Graphics320x200);
  int dirty = 0;
  for (std::uint8_t byte : SegmentBytes(kVideoSegment, 0, kSegmentSize)) dirty += byte != 0;
  EXPECT_EQ(dirty, 0);
}

TEST_F(VideoTest, Mode13LoadsTheDefaultColours) {
  ColourRegisters.fill(9);
  SetVideoMode(VideoMode::Graphics320x200);
  // clang-format off
  ExpectColours({
      {0, 0, 0, 0},       {1, 0, 0, 42},      {6, 42, 21, 0},    // brown, not dark yellow
      {7, 42, 42, 42},    {8, 21, 21, 21},    {15, 63, 63, 63},
      {16, 0, 0, 0},      {17, 5, 5, 5},      {31, 63, 63, 63},  // the grey ramp
      {32, 0, 0, 63},     {36, 63, 0, 63},    {40, 63, 0, 0},    // first hue block
      {44, 63, 63, 0},    {48, 0, 63, 0},     {52, 0, 63, 63},
      {55, 0, 16, 63},    {56, 31, 31, 63},   {80, 45, 45, 63},
      {104, 0, 0, 28},    {176, 0, 0, 16},    {247, 11, 12, 16},
      {248, 0, 0, 0},     {255, 0, 0, 0},
  });
  // clang-format on
}

TEST_F(VideoTest, Mode3ClearsTheTextScreenAndLoadsTheTextColours) {
  ConsoleWrite("some text");
  for (std::uint16_t offset = 0; offset < kTextColumns * kTextRows * 2; ++offset) {
    Byte(kTextSegment, offset) = 0x41;
  }
  SetVideoMode(VideoMode::Graphics320x200);
  SetVideoMode(VideoMode::Text80x25);
  EXPECT_EQ(CurrentVideoMode(), VideoMode::Text80x25);
  for (std::uint16_t offset = 0; offset < kTextColumns * kTextRows * 2; offset += 2) {
    ASSERT_EQ(Byte(kTextSegment, offset), ' ') << offset;
    ASSERT_EQ(Byte(kTextSegment, offset + 1), kNormalAttribute) << offset;
  }
  EXPECT_EQ(ConsoleCursor().column, 0);
  EXPECT_EQ(ConsoleCursor().row, 0);
  ExpectColours({{0, 0, 0, 0},
                 {7, 42, 42, 42},
                 {20, 42, 21, 0},
                 {56, 21, 21, 21},
                 {57, 21, 21, 63},
                 {63, 63, 63, 63}});
}

TEST(TextColourRegister, FollowsTheAttributeControllerDefaults) {
  EXPECT_EQ(TextColourRegister(0), 0);
  EXPECT_EQ(TextColourRegister(5), 5);
  EXPECT_EQ(TextColourRegister(6), 20);
  EXPECT_EQ(TextColourRegister(7), 7);
  EXPECT_EQ(TextColourRegister(8), 56);
  EXPECT_EQ(TextColourRegister(15), 63);
}

TEST(ExpandColourComponent, SpreadsSixBitsOverEight) {
  EXPECT_EQ(ExpandColourComponent(0), 0);
  EXPECT_EQ(ExpandColourComponent(63), 255);
  EXPECT_EQ(ExpandColourComponent(32), 130);
}

TEST_F(VideoTest, DataPortAdvancesTheIndexAfterEachBlueAndWrapsAfter255) {
  PortOut(0x3C8, 254);
  for (std::uint8_t value : {1, 2, 3, 4, 5, 6, 7, 8, 9}) PortOut(0x3C9, value);
  ExpectColours({{254, 1, 2, 3}, {255, 4, 5, 6}, {0, 7, 8, 9}});
  EXPECT_EQ(PortIn(0x3C8), 1);
}

TEST_F(VideoTest, RegisterChangesWhenItsBlueArrives) {
  SetColourRegister(10, 1, 1, 1);
  PortOut(0x3C8, 10);
  PortOut(0x3C9, 20);
  PortOut(0x3C9, 30);
  ExpectColours({{10, 1, 1, 1}});
  PortOut(0x3C9, 40);
  ExpectColours({{10, 20, 30, 40}});
  // A new write index starts again at red.
  PortOut(0x3C8, 11);
  PortOut(0x3C9, 50);
  PortOut(0x3C8, 11);
  for (std::uint8_t value : {5, 6, 7}) PortOut(0x3C9, value);
  ExpectColours({{11, 5, 6, 7}});
}

TEST_F(VideoTest, ComponentsKeepSixBits) {
  PortOut(0x3C8, 3);
  for (std::uint8_t value : {0xFF, 0x40, 0x7F}) PortOut(0x3C9, value);
  SetColourRegister(4, 0xC1, 0x80, 64);
  ExpectColours({{3, 63, 0, 63}, {4, 1, 0, 0}});
}

TEST_F(VideoTest, ReadPortGivesTheRegistersBack) {
  SetColourRegister(255, 10, 11, 12);
  SetColourRegister(0, 13, 14, 15);
  PortOut(0x3C7, 255);
  EXPECT_EQ(PortIn(0x3C7), 3);
  std::vector<int> read;
  for (int i = 0; i < 6; ++i) read.push_back(PortIn(0x3C9));
  EXPECT_EQ(read, (std::vector<int>{10, 11, 12, 13, 14, 15}));
  PortOut(0x3C8, 0);
  EXPECT_EQ(PortIn(0x3C7), 0);
}

TEST_F(VideoTest, BiosBlockStopsAtRegister255AndLeavesTheRestAlone) {
  SetVideoMode(VideoMode::Graphics320x200);
  const std::vector<std::uint8_t> black(255 * 3, 0);
  SetColourBlock(0, 255, black);
  ExpectColours({{0, 0, 0, 0}, {15, 0, 0, 0}, {254, 0, 0, 0}});
  SetColourRegister(255, 1, 2, 3);
  SetColourBlock(0, 255, black);
  ExpectColours({{255, 1, 2, 3}});

  // A block running past 255 writes up to 255 and does not wrap to 0.
  SetColourRegister(0, 9, 9, 9);
  const std::vector<std::uint8_t> white(10 * 3, 63);
  SetColourBlock(250, 10, white);
  ExpectColours({{249, 0, 0, 0}, {250, 63, 63, 63}, {255, 63, 63, 63}, {0, 9, 9, 9}});

  // A table shorter than the count is read no further than its end.
  SetColourBlock(100, 5, std::vector<std::uint8_t>(2 * 3, 7));
  ExpectColours({{100, 7, 7, 7}, {101, 7, 7, 7}, {102, 0, 0, 0}});
}

TEST_F(VideoTest, PortsWithNothingBehindThemReadFFAndIgnoreWrites) {
  const auto before = ColourRegisters;
  for (std::uint16_t port : {0x3C6, 0x3CA, 0x3D4, 0x60, 0x378}) {
    PortOut(port, 0);
    EXPECT_EQ(PortIn(port), 0xFF) << port;
  }
  EXPECT_EQ(ColourRegisters, before);
}

TEST_F(VideoTest, PortTraceRecordsWritesWithTheirTime) {
  PortOut(0x3C8, 1);  // before the trace: not recorded
  StartPortTrace();
  Host.micros = 500;
  PortOut(0x3C8, 7);
  Host.micros = 620;
  PortOut(0x3C9, 63);
  const std::vector<PortWrite> trace = StopPortTrace();
  PortOut(0x3C9, 63);  // after it: not recorded
  ASSERT_EQ(trace.size(), 2u);
  EXPECT_EQ(trace[0].micros, 500u);
  EXPECT_EQ(trace[0].port, 0x3C8);
  EXPECT_EQ(trace[0].value, 7);
  EXPECT_EQ(trace[1].micros, 620u);
  EXPECT_EQ(trace[1].port, 0x3C9);
  EXPECT_TRUE(StopPortTrace().empty());
}

// --- Vertical retrace ---

bool InWindow(std::uint64_t micros) {
  return static_cast<double>(micros) - static_cast<double>(FrameAt(micros)) * kFrameMicros <
         kRetraceMicros;
}

bool Retrace() { return (PortIn(0x3DA) & kRetraceBit) != 0; }

// What a fade does before it writes the registers.
void WaitForRetraceStart() {
  while (Retrace()) {
  }
  while (!Retrace()) {
  }
}

TEST(RetraceFrames, FramesLastTheDotClockPeriodWithoutDrift) {
  EXPECT_NEAR(kFrameMicros, 14268.1, 0.1);
  EXPECT_NEAR(kRetraceMicros, 63.6, 0.1);
  EXPECT_EQ(FrameStart(0), 0u);
  EXPECT_EQ(FrameStart(1), 14269u);  // the first whole microsecond of the frame
  EXPECT_EQ(FrameAt(1'000'000), 70u);
  for (std::uint64_t frame : {1ull, 2ull, 70ull, 1007ull, 123456ull, 10'000'000'000ull}) {
    const std::uint64_t start = FrameStart(frame);
    EXPECT_EQ(FrameAt(start), frame);
    EXPECT_EQ(FrameAt(start - 1), frame - 1);
    EXPECT_NEAR(static_cast<double>(start), frame * kFrameMicros, 1.0);
  }
}

TEST_F(VideoTest, FinePollingSeesTheBitOnlyInTheWindow) {
  int setReads = 0;
  while (Host.micros < FrameStart(5)) {
    const bool set = Retrace();
    ASSERT_EQ(set, InWindow(Host.micros)) << Host.micros;
    setReads += set;
    Host.micros += 7;
  }
  EXPECT_GE(setReads, 5);
}

TEST_F(VideoTest, CoarsePollingSeesExactlyOneRetraceStartPerFrame) {
  // Every 5 ms: the 64 µs window is mostly missed, yet each frame shows one start.
  std::vector<int> startsPerFrame(40, 0);
  bool previous = false;
  while (FrameAt(Host.micros) < startsPerFrame.size()) {
    const bool set = Retrace();
    // A poll that repeats the last reading waits for the next edge, which may
    // lie in the first frame past the table.
    const std::uint64_t frame = FrameAt(Host.micros);
    if (set && !previous && frame < startsPerFrame.size()) ++startsPerFrame[frame];
    previous = set;
    Host.micros += 5000;
  }
  EXPECT_EQ(startsPerFrame, std::vector<int>(40, 1));
}

TEST_F(VideoTest, FirstPollOfAnOversleptFrameReadsSetThenClear) {
  Host.micros = FrameStart(7) + 3000;
  EXPECT_TRUE(Retrace());
  EXPECT_FALSE(Retrace());
  EXPECT_EQ(Host.micros, FrameStart(7) + 3000);  // neither poll had to wait
}

TEST_F(VideoTest, WaitingForRetraceStartsLandsOnFrameStarts) {
  Host.micros = 5000;  // mid-frame
  WaitForRetraceStart();
  EXPECT_EQ(Host.micros, FrameStart(1));
  for (int i = 2; i <= 126; ++i) WaitForRetraceStart();
  // 63 fade steps of two retraces each: about 1.8 seconds.
  EXPECT_EQ(Host.micros, FrameStart(126));
  EXPECT_NEAR(static_cast<double>(Host.micros), 1.798e6, 1e3);
}

TEST_F(VideoTest, FadeLikeWritesHappenInsideTheRetraceWindow) {
  Host.micros = 100;
  StartPortTrace();
  for (int step = 0; step < 3; ++step) {
    WaitForRetraceStart();
    PortOut(0x3C8, 0);
    WaitForRetraceStart();
    PortOut(0x3C8, 221);
  }
  const std::vector<PortWrite> trace = StopPortTrace();
  ASSERT_EQ(trace.size(), 6u);
  for (std::size_t i = 0; i < trace.size(); ++i) {
    EXPECT_TRUE(InWindow(trace[i].micros)) << i;
    if (i > 0) {
      EXPECT_EQ(FrameAt(trace[i].micros), FrameAt(trace[i - 1].micros) + 1);
    }
  }
}

}  // namespace
}  // namespace platform
