#include "tools/zip/shrink_encoder.h"

#include <algorithm>

#include "tools/zip/bit_writer.h"

namespace tools {
namespace {

constexpr uint16_t kControlCode = 256;  // followed by 1 (wider codes) or 2 (partial clear)
constexpr uint16_t kGrowCommand = 1;
constexpr uint16_t kClearCommand = 2;
constexpr uint16_t kFirstEntry = 257;
constexpr int kTableSize = 8192;
constexpr uint16_t kFree = 0xFFFF;  // parent of a free entry (and of the single bytes)
constexpr int kFirstCodeSize = 9;
constexpr int kMaxCodeSize = 13;

// The decoder's code table, mirrored entry for entry: which code a new entry
// gets depends on the decoder's free list, so the encoder keeps the same list
// and runs the same partial clear. On top, an index from (prefix, byte) to the
// entry finds the longest known string at each input position.
struct CodeTable {
  std::vector<uint16_t> parent = std::vector<uint16_t>(kTableSize, kFree);
  std::vector<uint8_t> suffix = std::vector<uint8_t>(kTableSize, 0);
  std::vector<uint16_t> childCount = std::vector<uint16_t>(kTableSize, 0);
  std::vector<uint16_t> freeCodes = std::vector<uint16_t>(kTableSize, 0);
  int nextFree = kFirstEntry;  // index into freeCodes; kTableSize: full
  // child[prefix * 256 + byte]: the entry for prefix + byte, 0 if none (no entry
  // is ever code 0, so 0 is free to mean "none").
  std::vector<uint16_t> child = std::vector<uint16_t>(kTableSize * 256, 0);

  CodeTable() {
    for (int code = kFirstEntry; code < kTableSize; ++code) {
      freeCodes[code] = static_cast<uint16_t>(code);
    }
  }

  // Returns the code the entry got.
  uint16_t Add(uint16_t prefix, uint8_t byte) {
    const uint16_t code = freeCodes[nextFree++];
    parent[code] = prefix;
    suffix[code] = byte;
    ++childCount[prefix];
    child[prefix * 256 + byte] = code;
    return code;
  }

  // The decoder collects every childless entry first and only then frees them,
  // highest first, so an entry that loses its last child here survives, and the
  // free list ends up in ascending order. Entries that were never handed out
  // are childless too and join the list again.
  void PartialClear() {
    std::vector<uint16_t> childless;
    for (int code = kFirstEntry; code < kTableSize; ++code) {
      if (childCount[code] == 0) childless.push_back(static_cast<uint16_t>(code));
    }
    nextFree = kTableSize;
    for (auto it = childless.rbegin(); it != childless.rend(); ++it) {
      const uint16_t code = *it;
      const uint16_t prefix = parent[code];
      if (prefix != kFree) {
        --childCount[prefix];
        uint16_t& link = child[prefix * 256 + suffix[code]];
        if (link == code) link = 0;
      }
      parent[code] = kFree;
      suffix[code] = 0;
      freeCodes[--nextFree] = code;
    }
  }
};

struct Match {
  uint16_t code;
  size_t length;
};

Match LongestMatch(const CodeTable& table, std::span<const uint8_t> data, size_t pos) {
  Match match{data[pos], 1};
  while (pos + match.length < data.size()) {
    const uint16_t next = table.child[match.code * 256 + data[pos + match.length]];
    if (next == 0) break;
    match = {next, match.length + 1};
  }
  return match;
}

}  // namespace

std::vector<uint8_t> Shrink(std::span<const uint8_t> data, const ShrinkOptions& options) {
  const int codeLimit = std::clamp(options.codeLimit, int{kFirstEntry} + 1, kTableSize);
  BitWriter out;
  if (data.empty()) return out.Finish();

  CodeTable table;
  int codeSize = kFirstCodeSize;
  size_t pos = 0;
  bool havePrevious = false;  // the first code adds no entry
  uint16_t previous = 0;
  while (pos < data.size()) {
    // The decoder adds (previous code, first byte of this string) only after it
    // has read this code, but the code may already be that entry (the string
    // repeats the previous one plus its first byte), so the encoder adds it
    // first. Any clear has to come before this point, between the two codes.
    uint16_t added = 0;
    if (havePrevious) added = table.Add(previous, data[pos]);
    const bool tableFull = table.nextFree >= codeLimit;

    Match match = LongestMatch(table, data, pos);
    const bool moreToCome = pos + match.length < data.size();
    // A full table is cleared right behind this code, and the next entry has
    // this code as prefix: it must survive the clear. Its prefix string always
    // does (it has this entry as child) and is one byte shorter.
    if (tableFull && moreToCome && match.code >= kFirstEntry && table.childCount[match.code] == 0) {
      match = {table.parent[match.code], match.length - 1};
    }

    // Widen as soon as the entry the decoder adds next needs the extra bit: it
    // may be this very code.
    while (std::max(match.code, added) >= (1u << codeSize) && codeSize < kMaxCodeSize) {
      out.Write(kControlCode, codeSize);
      out.Write(kGrowCommand, codeSize);
      ++codeSize;
    }
    out.Write(match.code, codeSize);
    pos += match.length;
    previous = match.code;
    havePrevious = true;

    // With the real table this is exactly when it has become full: some readers
    // take a clear of a table with room left differently, and reject a code
    // read while the table is full.
    if (tableFull && pos < data.size()) {
      out.Write(kControlCode, codeSize);
      out.Write(kClearCommand, codeSize);
      table.PartialClear();
    }
  }
  return out.Finish();
}

std::vector<uint8_t> ShrunkCodes(std::span<const uint16_t> codes) {
  BitWriter writer;
  int width = 9;
  bool afterEscape = false;
  for (const uint16_t code : codes) {
    writer.Write(code, width);
    if (afterEscape && code == 1) ++width;
    afterEscape = !afterEscape && code == 256;
  }
  return writer.Finish();
}

}  // namespace tools
