#include "host/common/frame_hash.h"

#include <gtest/gtest.h>

#include <string_view>

#include "platform/memory.h"
#include "platform/pc.h"
#include "platform/vga_dac.h"
#include "platform/video_bios.h"

namespace host {
namespace {

std::span<const std::uint8_t> Bytes(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

TEST(FrameHashTest, Fnv1aPublishedVectors) {
  EXPECT_EQ(HashText(Fnv1a64(Bytes(""))), "cbf29ce484222325");
  EXPECT_EQ(HashText(Fnv1a64(Bytes("a"))), "af63dc4c8601ec8c");
  EXPECT_EQ(HashText(Fnv1a64(Bytes("foobar"))), "85944171f73967e8");
  // Hashing in two parts is hashing the whole.
  EXPECT_EQ(Fnv1a64(Bytes("bar"), Fnv1a64(Bytes("foo"))), Fnv1a64(Bytes("foobar")));
}

class CurrentFrameHashTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::PowerOn({}); }
};

TEST_F(CurrentFrameHashTest, GraphicsFrameIsItsPixelsThenItsRegisters) {
  platform::SetVideoMode(platform::VideoMode::Graphics320x200);
  for (std::uint32_t i = 0; i < 64000; ++i) {
    platform::Byte(platform::kVideoSegment, static_cast<std::uint16_t>(i)) =
        static_cast<std::uint8_t>(i * 7);
  }
  std::vector<std::uint8_t> frame(64000);
  for (std::uint32_t i = 0; i < 64000; ++i) frame[i] = static_cast<std::uint8_t>(i * 7);
  frame.insert(frame.end(), platform::ColourRegisters.begin(), platform::ColourRegisters.end());
  const std::uint64_t hash = CurrentFrameHash();
  EXPECT_EQ(hash, Fnv1a64(frame));

  // The palette slot behind the visible pixels is not shown and not hashed.
  platform::Byte(platform::kVideoSegment, 64000) ^= 0xFF;
  EXPECT_EQ(CurrentFrameHash(), hash);
  platform::Byte(platform::kVideoSegment, 63999) ^= 0xFF;
  const std::uint64_t lastPixelChanged = CurrentFrameHash();
  EXPECT_NE(lastPixelChanged, hash);
  platform::SetColourRegister(255, 1, 2, 3);
  EXPECT_NE(CurrentFrameHash(), lastPixelChanged);
}

TEST_F(CurrentFrameHashTest, TextFrameIsItsCellsThenItsRegisters) {
  const std::uint64_t blank = CurrentFrameHash();
  // Graphics memory is not what text mode shows.
  platform::Byte(platform::kVideoSegment, 0) ^= 0xFF;
  EXPECT_EQ(CurrentFrameHash(), blank);
  platform::Byte(platform::kTextSegment, 3999) ^= 0x01;  // attribute of the last cell
  EXPECT_NE(CurrentFrameHash(), blank);
  platform::Byte(platform::kTextSegment, 3999) ^= 0x01;
  platform::Byte(platform::kTextSegment, 4000) ^= 0x01;  // past the screen
  EXPECT_EQ(CurrentFrameHash(), blank);
}

}  // namespace
}  // namespace host
