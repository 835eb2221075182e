// Sprite banks of any content under both blitters, DrawText, the scrolls and
// the row and line operations, with any coordinates and sprite numbers. Every
// byte they touch lies in emulated memory, inside a 64 KiB segment.
#include <algorithm>
#include <array>
#include <cstdint>

#include "fuzz/gfx_fuzz_input.h"
#include "graphics/display.h"
#include "graphics/scroll.h"
#include "graphics/sprites.h"
#include "graphics/text.h"
#include "platform/memory.h"
#include "tests/support/fake_host.h"

namespace {

using platform::Segment;

// A sprite bigger than the whole screen only draws over the same bytes again,
// at up to 4 billion pixels a blit; the harness skips blits that would take
// long, by the entry as it stands before the blit. Every operation is charged
// the bytes it moves, so that one input stays a matter of milliseconds.
constexpr std::uint32_t kMaxSpritePixels = 1u << 17;
constexpr std::uint32_t kPixelBudget = 1u << 18;

struct Run {
  std::uint32_t pixels = 0;
};

std::uint32_t SpriteCost(std::uint16_t k) {
  const auto entry = static_cast<std::uint16_t>(graphics::kSpriteEntryBytes * (k + 1));
  const std::uint32_t pixels =
      std::uint32_t{platform::Word(graphics::Blit.Bank, entry)} *
      platform::Word(graphics::Blit.Bank, static_cast<std::uint16_t>(entry + 2));
  return pixels > kMaxSpritePixels ? kPixelBudget + 1 : pixels;
}

// The bytes of a band of rows, counted in 16 bits as the moves count them.
std::uint32_t BandBytes(std::uint16_t rows) { return static_cast<std::uint16_t>(rows * 320); }

bool Charge(Run& run, std::uint32_t pixels) {
  if (run.pixels + pixels > kPixelBudget) return false;
  run.pixels += pixels;
  return true;
}

std::array<Segment, 5> Buffers() {
  return {graphics::VideoScreen, graphics::Buffers.PageBuffer, graphics::Buffers.SpareBuffer,
          graphics::Buffers.FontBank, graphics::Buffers.BigSpriteBank};
}

// Text bytes follow a DrawText operation; returns the input after them. The
// glyphs' costs are known in advance only while drawing cannot change the
// bank's entries: a target whose 64 KiB window reaches into a bank is skipped.
std::span<const std::uint8_t> DrawText(Run& run, std::uint16_t x, std::uint16_t y, std::uint16_t c,
                                       std::uint8_t length, std::span<const std::uint8_t> rest) {
  const auto text = rest.first(std::min<std::size_t>(length, rest.size()));
  const auto font = static_cast<std::uint8_t>(c);
  const bool safeTarget = graphics::Blit.Target == graphics::VideoScreen ||
                          graphics::Blit.Target == graphics::Buffers.PageBuffer;
  std::uint32_t pixels = 0;
  if (font >= 1 && font < graphics::FontFirstSprite.size()) {
    for (std::uint8_t code : text) {
      if (code >= graphics::kFirstFontCode && code <= graphics::FontLastCode[font]) {
        pixels += SpriteCost(static_cast<std::uint16_t>(code - graphics::kFirstFontCode +
                                                        graphics::FontFirstSprite[font]));
      }
    }
  }
  if (safeTarget && Charge(run, pixels)) {
    graphics::DrawText(x, y, {reinterpret_cast<const char*>(text.data()), text.size()}, font,
                       static_cast<std::uint8_t>(c >> 8));
  }
  return rest.subspan(text.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const gfx_fuzz::Split input = gfx_fuzz::SplitInput({data, size});
  fake_host::Reset();
  graphics::AllocateBuffers();
  const auto font =
      input.head.first(std::min<std::size_t>(input.head.size(), graphics::kFontBankBytes));
  std::ranges::copy(font,
                    platform::SegmentBytes(graphics::Buffers.FontBank, 0, font.size()).begin());
  const auto big = input.head.subspan(font.size());
  std::ranges::copy(big,
                    platform::SegmentBytes(graphics::Buffers.BigSpriteBank, 0, big.size()).begin());
  graphics::SetBlitBuffers(graphics::VideoScreen, graphics::Buffers.SpareBuffer,
                           graphics::Buffers.FontBank);

  Run run;
  std::span<const std::uint8_t> ops = input.tail;
  while (ops.size() >= gfx_fuzz::kOperationBytes) {
    const auto op = static_cast<gfx_fuzz::Operation>(ops[0] % gfx_fuzz::kOperations);
    const auto a = static_cast<std::uint16_t>(ops[1] | ops[2] << 8);
    const auto b = static_cast<std::uint16_t>(ops[3] | ops[4] << 8);
    const auto c = static_cast<std::uint16_t>(ops[5] | ops[6] << 8);
    const std::uint8_t d = ops[7];
    ops = ops.subspan(gfx_fuzz::kOperationBytes);
    const auto buffers = Buffers();
    switch (op) {
      case gfx_fuzz::kDrawSprite:
        if (Charge(run, SpriteCost(c))) graphics::DrawSprite(a, b, c);
        break;
      case gfx_fuzz::kCopySpriteArea:
        if (Charge(run, SpriteCost(c))) graphics::CopySpriteArea(a, b, c);
        break;
      case gfx_fuzz::kDrawText: ops = DrawText(run, a, b, c, d, ops); break;
      case gfx_fuzz::kSetBlitBuffers:
        graphics::SetBlitBuffers(buffers[a % buffers.size()], buffers[b % buffers.size()],
                                 buffers[3 + c % 2]);
        break;
      case gfx_fuzz::kScrollWindowUp:
        if (Charge(run, BandBytes(c))) graphics::ScrollWindowUp(a, b, c);
        break;
      case gfx_fuzz::kScrollWindowDown:
        if (Charge(run, BandBytes(c))) graphics::ScrollWindowDown(a, b, c);
        break;
      case gfx_fuzz::kCopyRows:
        if (Charge(run, BandBytes(static_cast<std::uint16_t>(b - a)))) {
          graphics::CopyRows(a, b, buffers[c % buffers.size()], buffers[d % buffers.size()]);
        }
        break;
      case gfx_fuzz::kDrawVerticalLine:
        if (Charge(run, std::uint32_t{c} + 1)) graphics::DrawVerticalLine(a, b, d, c);
        break;
      case gfx_fuzz::kOperations: break;
    }
  }
  return 0;
}
