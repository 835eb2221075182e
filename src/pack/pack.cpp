#include "pack/pack.h"

#include <algorithm>
#include <string>

#include "platform/ascii_case.h"
#include "platform/bounded_string.h"
#include "platform/dos_files.h"
#include "platform/program.h"

namespace pack {
namespace {

constexpr std::string_view kPlace = "LoadResource";

struct PackRecord {
  platform::String255 name;
  std::int32_t offset = 0;
  std::uint16_t size = 0;
};

// The working state of one load; only the file handles outlast it. A load that
// ends the program leaves its files open, and the next load's open closes them
// first, so the state is deliberately not reset between loads.
struct PackState {
  platform::DosFile PackData;
  platform::TextFile PackIndex;
  platform::String255 dataName;
  platform::String255 indexName;
  PackRecord record;
};

PackState State;

void OpenPack(std::string_view packName) {
  State.dataName = packName;
  State.dataName.Append(".DAT");
  State.indexName = packName;
  State.indexName.Append(".FAT");
  platform::OpenFile(State.PackData, State.dataName);
  platform::IoCheck(kPlace, State.dataName.view());
  platform::OpenTextFile(State.PackIndex, State.indexName);
  platform::IoCheck(kPlace, State.indexName.view());
}

void ReadRecord() {
  platform::ReadTextLine(State.PackIndex, State.record.name);
  platform::IoCheck(kPlace, State.indexName.view());
  State.record.offset = platform::ReadTextNumber(State.PackIndex);
  platform::IoCheck(kPlace, State.indexName.view());
  // Sizes are 16-bit in the directory's reader; a larger number keeps its low bits.
  State.record.size = static_cast<std::uint16_t>(platform::ReadTextNumber(State.PackIndex));
  platform::IoCheck(kPlace, State.indexName.view());
}

bool DirectoryAtEnd() {
  const bool atEnd = platform::TextEof(State.PackIndex);
  platform::IoCheck(kPlace, State.indexName.view());
  return atEnd;
}

std::optional<std::size_t> ReadPackEntry(const platform::String255& key,
                                         std::span<std::uint8_t> destination) {
  // The end test comes before the name test, but after a record has been read,
  // so the last record is found whether or not a line end follows it.
  do {
    ReadRecord();
  } while (!DirectoryAtEnd() && State.record.name != key);
  if (State.record.name != key) {
    platform::NoteDamage(State.indexName.view(), "has no " + std::string(key.view()));
    return std::nullopt;
  }

  platform::Seek(State.PackData, State.record.offset);
  platform::IoCheck(kPlace, State.dataName.view());
  const std::size_t count = std::min<std::size_t>(State.record.size, destination.size());
  const std::size_t copied = platform::BlockRead(State.PackData, destination.first(count));
  platform::IoCheck(kPlace, State.dataName.view());
  if (copied < count)
    platform::NoteDamage(State.dataName.view(), "ends inside " + std::string(key.view()));
  return copied;
}

void ClosePack() {
  platform::CloseTextFile(State.PackIndex);
  platform::IoCheck(kPlace, State.indexName.view());
  platform::CloseFile(State.PackData);
  platform::IoCheck(kPlace, State.dataName.view());
}

}  // namespace

std::optional<std::size_t> LoadResource(std::string_view packName, std::string_view name,
                                        std::span<std::uint8_t> destination) {
  OpenPack(packName);
  const auto copied = ReadPackEntry(platform::UpperAscii(platform::String255(name)), destination);
  ClosePack();
  return copied;
}

}  // namespace pack
