#include "tools/issue/quantize.h"

#include <algorithm>
#include <array>
#include <map>

namespace tools::issue {
namespace {

constexpr std::size_t kColours = 256;

using Key = std::uint32_t;  // 6-bit red, green, blue packed as 0x00RRGGBB

Key SixBitKey(Rgb c) {
  return std::uint32_t(c.r >> 2) << 16 | std::uint32_t(c.g >> 2) << 8 | (c.b >> 2);
}
int Component(Key key, int axis) { return static_cast<int>(key >> (16 - 8 * axis)) & 0xFF; }

struct Entry {
  Key key;
  std::uint32_t count;
};

struct Box {
  std::vector<Entry> entries;
  int Range(int axis) const {
    int low = 255, high = 0;
    for (const Entry& e : entries) {
      low = std::min(low, Component(e.key, axis));
      high = std::max(high, Component(e.key, axis));
    }
    return high - low;
  }
  int WidestAxis() const {
    int best = 0;
    for (int axis = 1; axis < 3; ++axis) {
      if (Range(axis) > Range(best)) best = axis;
    }
    return best;
  }
};

// Splits the box with the widest spread of colour at the median pixel along
// that spread, until there are 256 boxes or no box has two colours.
std::vector<Box> MedianCut(std::vector<Entry> entries) {
  std::vector<Box> boxes{Box{std::move(entries)}};
  while (boxes.size() < kColours) {
    std::size_t pick = boxes.size();
    int pickRange = 0;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
      if (boxes[i].entries.size() < 2) continue;
      const int range = boxes[i].Range(boxes[i].WidestAxis());
      if (pick == boxes.size() || range > pickRange) {
        pick = i;
        pickRange = range;
      }
    }
    if (pick == boxes.size()) break;
    Box& box = boxes[pick];
    const int axis = box.WidestAxis();
    std::ranges::sort(box.entries, [axis](const Entry& a, const Entry& b) {
      const int ca = Component(a.key, axis), cb = Component(b.key, axis);
      return ca != cb ? ca < cb : a.key < b.key;
    });
    std::uint64_t total = 0;
    for (const Entry& e : box.entries) total += e.count;
    std::uint64_t seen = 0;
    std::size_t cut = 1;
    for (; cut < box.entries.size() - 1; ++cut) {
      seen += box.entries[cut - 1].count;
      if (2 * seen >= total) break;
    }
    Box upper{std::vector<Entry>(box.entries.begin() + static_cast<std::ptrdiff_t>(cut),
                                 box.entries.end())};
    box.entries.resize(cut);
    boxes.push_back(std::move(upper));
  }
  return boxes;
}

Key Average(const Box& box) {
  std::array<std::uint64_t, 3> sum{};
  std::uint64_t total = 0;
  for (const Entry& e : box.entries) {
    for (int axis = 0; axis < 3; ++axis)
      sum[axis] += std::uint64_t(Component(e.key, axis)) * e.count;
    total += e.count;
  }
  Key key = 0;
  for (int axis = 0; axis < 3; ++axis)
    key |= Key((sum[axis] + total / 2) / total) << (16 - 8 * axis);
  return key;
}

}  // namespace

IndexedPicture Quantize(const RgbCanvas& canvas) {
  std::map<Key, std::uint32_t> histogram;
  for (const Rgb& c : canvas.pixels) ++histogram[SixBitKey(c)];
  std::vector<Entry> entries;
  for (const auto& [key, count] : histogram) entries.push_back({key, count});

  // Each box's colour, and for each distinct colour the palette entry it takes.
  std::vector<Key> colours;
  std::map<Key, Key> colourOf;
  for (const Box& box : MedianCut(std::move(entries))) {
    const Key average = Average(box);
    colours.push_back(average);
    for (const Entry& e : box.entries) colourOf[e.key] = average;
  }
  std::ranges::sort(colours);
  colours.erase(std::unique(colours.begin(), colours.end()), colours.end());

  IndexedPicture picture{canvas.width, canvas.height, {}, {}};
  for (std::size_t i = 0; i < colours.size(); ++i) {
    for (int axis = 0; axis < 3; ++axis)
      picture.palette[i * 3 + axis] = std::uint8_t(Component(colours[i], axis));
  }
  std::map<Key, std::uint8_t> indexOf;
  for (const auto& [key, colour] : colourOf) {
    indexOf[key] =
        static_cast<std::uint8_t>(std::ranges::lower_bound(colours, colour) - colours.begin());
  }
  picture.pixels.reserve(canvas.pixels.size());
  for (const Rgb& c : canvas.pixels) picture.pixels.push_back(indexOf[SixBitKey(c)]);
  return picture;
}

}  // namespace tools::issue
