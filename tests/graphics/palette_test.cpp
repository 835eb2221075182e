#include "graphics/palette.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/clock.h"
#include "platform/ports.h"
#include "platform/retrace.h"
#include "platform/vga_dac.h"
#include "platform/video_bios.h"
#include "tests/graphics/graphics_fixture.h"
#include "tools/gfx/picture_writer.h"

namespace graphics_test {
namespace {

using graphics::Palette;

constexpr std::uint16_t kIndexPort = 0x3C8;
constexpr std::uint16_t kDataPort = 0x3C9;

Palette Uniform(std::uint8_t value) {
  Palette p;
  p.fill(value);
  return p;
}

Palette PicturePalette() {
  Palette p;
  for (std::size_t i = 0; i < p.size(); ++i) p[i] = static_cast<std::uint8_t>(i * 5 % 64);
  return p;
}

// One moving step as it reached the ports: the index write, then the two bursts.
struct Step {
  std::vector<platform::PortWrite> firstBurst;
  std::vector<platform::PortWrite> secondBurst;
};

// Splits a trace into steps and checks each one's shape on the way.
std::vector<Step> StepsOf(const std::vector<platform::PortWrite>& trace) {
  std::vector<Step> steps;
  std::size_t i = 0;
  while (i < trace.size()) {
    EXPECT_EQ(trace[i].port, kIndexPort);
    EXPECT_EQ(trace[i].value, 0);
    ++i;
    Step step;
    for (std::size_t n = 0; n < 768 && i < trace.size(); ++n, ++i) {
      EXPECT_EQ(trace[i].port, kDataPort);
      (n < 221 * 3 ? step.firstBurst : step.secondBurst).push_back(trace[i]);
    }
    steps.push_back(step);
  }
  return steps;
}

std::vector<std::uint8_t> ValuesOf(const Step& step) {
  std::vector<std::uint8_t> values;
  for (const auto& write : step.firstBurst) values.push_back(write.value);
  for (const auto& write : step.secondBurst) values.push_back(write.value);
  return values;
}

// The frame whose retrace window holds every write of a burst.
std::uint64_t RetraceFrameOf(const std::vector<platform::PortWrite>& burst) {
  const std::uint64_t frame = platform::FrameAt(burst.front().micros);
  for (const auto& write : burst) {
    EXPECT_GE(write.micros, platform::FrameStart(frame));
    EXPECT_LT(static_cast<double>(write.micros),
              static_cast<double>(platform::FrameStart(frame)) + platform::kRetraceMicros);
  }
  return frame;
}

using FadeTest = GraphicsTest;

TEST_F(FadeTest, FromWhiteToAPictureSendsEachStepInTwoBurstsAfterRetraceStarts) {
  const Palette picture = PicturePalette();
  platform::StartPortTrace();
  graphics::FadePalette(Uniform(63), picture);
  const std::vector<Step> steps = StepsOf(platform::StopPortTrace());

  ASSERT_EQ(steps.size(), 63u);  // the darkest component is 0
  std::vector<std::uint8_t> firstColours(768);
  for (std::size_t i = 0; i < 768; ++i) firstColours[i] = picture[i] < 63 ? 62 : 63;
  EXPECT_EQ(ValuesOf(steps.front()), firstColours);
  EXPECT_EQ(ValuesOf(steps.back()), std::vector<std::uint8_t>(picture.begin(), picture.end()));

  std::uint64_t previousFrame = RetraceFrameOf(steps.front().firstBurst) - 1;
  for (const Step& step : steps) {
    ASSERT_EQ(step.firstBurst.size(), 663u);
    ASSERT_EQ(step.secondBurst.size(), 105u);
    const std::uint64_t first = RetraceFrameOf(step.firstBurst);
    EXPECT_EQ(first, previousFrame + 1);
    EXPECT_EQ(RetraceFrameOf(step.secondBurst), first + 1);
    previousFrame = first + 1;
  }
  EXPECT_EQ(platform::ColourRegisters, picture);
}

TEST_F(FadeTest, BlackToWhiteTakes63StepsAnd126RetracesAboutOnePointEightSeconds) {
  const std::uint64_t start = platform::Microseconds();
  platform::StartPortTrace();
  graphics::FadePalette(Uniform(0), Uniform(63));
  const std::vector<Step> steps = StepsOf(platform::StopPortTrace());
  const std::uint64_t elapsed = platform::Microseconds() - start;

  ASSERT_EQ(steps.size(), 63u);
  for (std::size_t k = 0; k < steps.size(); ++k) {
    EXPECT_EQ(ValuesOf(steps[k]), std::vector<std::uint8_t>(768, static_cast<std::uint8_t>(k + 1)));
  }
  EXPECT_EQ(RetraceFrameOf(steps.back().secondBurst) - RetraceFrameOf(steps.front().firstBurst),
            125u);
  EXPECT_GT(elapsed, 125 * platform::kFrameMicros);
  EXPECT_LT(elapsed, 127 * platform::kFrameMicros);  // 1.81 s
  EXPECT_EQ(platform::ColourRegisters, Uniform(63));
}

TEST_F(FadeTest, EqualPalettesWriteNothing) {
  const Palette registers = platform::ColourRegisters;
  platform::StartPortTrace();
  graphics::FadePalette(PicturePalette(), PicturePalette());
  EXPECT_TRUE(platform::StopPortTrace().empty());
  EXPECT_EQ(platform::ColourRegisters, registers);
}

TEST_F(FadeTest, PalettesOneUnitApartTakeOneStep) {
  Palette end = PicturePalette();
  for (std::size_t i = 0; i < end.size(); i += 2) end[i] = static_cast<std::uint8_t>(end[i] ^ 1);
  platform::StartPortTrace();
  graphics::FadePalette(PicturePalette(), end);
  const std::vector<Step> steps = StepsOf(platform::StopPortTrace());
  ASSERT_EQ(steps.size(), 1u);
  EXPECT_EQ(ValuesOf(steps.front()), std::vector<std::uint8_t>(end.begin(), end.end()));
}

TEST_F(FadeTest, ApplyTargetPaletteLeavesRegister255) {
  graphics::SetColour(255, 10, 20, 30);
  graphics::Palettes.TargetPalette = Uniform(0);
  graphics::ApplyTargetPalette();
  EXPECT_TRUE(std::all_of(platform::ColourRegisters.begin(),
                          platform::ColourRegisters.begin() + 765, [](auto c) { return c == 0; }));
  EXPECT_EQ(platform::ColourRegisters[765], 10);
  EXPECT_EQ(platform::ColourRegisters[766], 20);
  EXPECT_EQ(platform::ColourRegisters[767], 30);
}

class PaletteLoadTest : public GraphicsTest {
 protected:
  void SetUp() override {
    GraphicsTest::SetUp();
    for (std::size_t i = 0; i < pixels_.size(); ++i)
      pixels_[i] = static_cast<std::uint8_t>(i % 251 + 1);
    WriteGfxPack(std::vector<tools::PackResource>{
        {"MAIN.VGA", tools::BuildPicture(pixels_, PicturePalette())},
        {"MAG.PAL", tools::BuildPalette(Uniform(42))}});
  }
  std::vector<std::uint8_t> pixels_ = std::vector<std::uint8_t>(64000);
};

TEST_F(PaletteLoadTest, LoadScreenPicturePlacesThePictureWhileTheColoursAreBlack) {
  graphics::LoadScreenPicture("MAIN.VGA");
  EXPECT_EQ(platform::CurrentVideoMode(), platform::VideoMode::Graphics320x200);
  EXPECT_EQ(graphics::Palettes.TargetPalette, PicturePalette());
  EXPECT_TRUE(std::all_of(platform::ColourRegisters.begin(),
                          platform::ColourRegisters.begin() + 765, [](auto c) { return c == 0; }));
  const auto screen = platform::SegmentBytes(graphics::VideoScreen, 0, 64000);
  EXPECT_TRUE(std::ranges::equal(screen, pixels_));
}

TEST_F(PaletteLoadTest, LoadPaletteChangesTargetPaletteButNotTheRegisters) {
  const Palette registers = platform::ColourRegisters;
  graphics::LoadPalette("mag.pal");
  EXPECT_EQ(graphics::Palettes.TargetPalette, Uniform(42));
  EXPECT_EQ(platform::ColourRegisters, registers);

  graphics::LoadPalette("MISSING.PAL");
  EXPECT_EQ(graphics::Palettes.TargetPalette, Uniform(42));
}

}  // namespace
}  // namespace graphics_test
