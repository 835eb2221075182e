// The rules every host follows at its idles: when the program has settled into
// waiting for input, and when a run of palette changes (a fade) has ended.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "host/common/palette_motion.h"
#include "host/common/settle_watch.h"
#include "platform/bios_keyboard.h"
#include "platform/pc.h"

namespace host {
namespace {

TEST(SettleWatch, ThreeQuietPollsSettleAndAnythingElseStartsAgain) {
  SettleWatch watch;
  EXPECT_FALSE(watch.Count(IdleReason::Input, false));
  EXPECT_FALSE(watch.Count(IdleReason::Input, false));
  EXPECT_TRUE(watch.Count(IdleReason::Input, false));  // the idle that settles says so once
  EXPECT_TRUE(watch.Settled());
  EXPECT_FALSE(watch.Count(IdleReason::Input, false));
  EXPECT_TRUE(watch.Settled());

  for (const auto& [reason, busy] :
       {std::pair{IdleReason::Retrace, false}, std::pair{IdleReason::Delay, false},
        std::pair{IdleReason::Input, true}}) {
    watch.Count(reason, busy);
    EXPECT_FALSE(watch.Settled());
    watch.Count(IdleReason::Input, false);
    watch.Count(IdleReason::Input, false);
    EXPECT_FALSE(watch.Settled());
    watch.Count(IdleReason::Input, false);
    EXPECT_TRUE(watch.Settled());
  }
  watch.Restart();
  EXPECT_FALSE(watch.Settled());
}

TEST(SettleWatch, KeysWaitingInTheTypeAheadBufferKeepTheProgramBusy) {
  platform::PowerOn({});
  constexpr std::uint16_t kScanA = 0x1E;
  platform::NotifyKey(kScanA, true);
  SettleWatch watch;
  for (int poll = 0; poll < kSettledPolls; ++poll)
    EXPECT_FALSE(watch.Count(IdleReason::Input, false));
  platform::ReadKey();
  for (int poll = 1; poll < kSettledPolls; ++poll) watch.Count(IdleReason::Input, false);
  EXPECT_TRUE(watch.Count(IdleReason::Input, false));
}

platform::Palette Colours(std::uint8_t level) {
  platform::Palette colours{};
  colours.fill(level);
  return colours;
}

TEST(PaletteMotion, ARunEndsAfterTheColoursRest) {
  PaletteMotion motion;
  EXPECT_FALSE(motion.Observe(0, Colours(0)));  // as at power-on: no change
  EXPECT_FALSE(motion.RestDeadline());
  EXPECT_FALSE(motion.Observe(1'000, Colours(1)));
  EXPECT_FALSE(motion.Observe(15'000, Colours(2)));
  EXPECT_EQ(motion.RestDeadline(), 15'000u + kPaletteRestMicros);
  EXPECT_FALSE(motion.Observe(15'000 + kPaletteRestMicros - 1, Colours(2)));
  const auto run = motion.Observe(15'000 + kPaletteRestMicros, Colours(2));
  ASSERT_TRUE(run);
  EXPECT_EQ(run->first, 1'000u);
  EXPECT_EQ(run->latest, 15'000u);
  EXPECT_FALSE(motion.RestDeadline());
  EXPECT_FALSE(motion.Finish());
}

TEST(PaletteMotion, ACutEndsTheRunAndStartsNone) {
  PaletteMotion motion;
  motion.Observe(1'000, Colours(1));
  motion.Observe(2'000, Colours(2));
  const auto run = motion.Observe(3'000, Colours(0), true);
  ASSERT_TRUE(run);
  EXPECT_EQ(run->latest, 2'000u);
  EXPECT_FALSE(motion.RestDeadline());
  // Without cuts the same changes are one run, ended on demand.
  PaletteMotion uncut;
  uncut.Observe(1'000, Colours(1));
  uncut.Observe(3'000, Colours(0));
  const auto whole = uncut.Finish();
  ASSERT_TRUE(whole);
  EXPECT_EQ(whole->first, 1'000u);
  EXPECT_EQ(whole->latest, 3'000u);
}

}  // namespace
}  // namespace host
