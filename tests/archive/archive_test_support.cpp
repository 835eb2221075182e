#include "tests/archive/archive_test_support.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "archive/output_sink.h"
#include "archive/zip_walker.h"
#include "platform/console.h"
#include "tests/support/exit_code.h"
#include "tests/support/fake_host.h"
#include "tools/zip/bit_writer.h"
#include "tools/zip/shrink_encoder.h"

namespace archive_test {

namespace {

constexpr std::uint8_t kUntouched = 0xCD;

}  // namespace

void ArchiveTest::SetUp() {
  fake_host::Reset();
  folder_.Enter();
}

void WriteFile(std::string_view name, const Bytes& bytes) {
  std::ofstream file{std::string(name), std::ios::binary | std::ios::trunc};
  file.write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

tools::ZipEntry RawMember(std::string name, std::uint16_t method, Bytes data, Bytes content) {
  tools::ZipEntry entry;
  entry.name = std::move(name);
  entry.method = method;
  entry.data = std::move(content);
  entry.rawData = std::move(data);
  return entry;
}

Extraction Extract(const Bytes& archive, std::string_view pattern, std::size_t destinationSize) {
  WriteFile(kArchiveName, archive);
  Bytes destination(destinationSize, kUntouched);
  const std::size_t consoleBefore = platform::ConsoleTranscript().size();
  Extraction result;
  archive::OutputSink.writePosition = 0;
  result.exitCode = test_support::ExitCodeOf(
      [&] { archive::ExtractMembers(kArchiveName, pattern, destination); });
  const std::size_t written = archive::OutputSink.writePosition;
  result.output.assign(destination.begin(),
                       destination.begin() + static_cast<std::ptrdiff_t>(written));
  for (std::size_t i = written; i < destination.size(); ++i) {
    if (destination[i] != kUntouched) result.tailUntouched = false;
  }
  result.console = std::string(platform::ConsoleTranscript().substr(consoleBefore));
  return result;
}

Bytes ShrunkCodes(std::initializer_list<std::uint16_t> codes) {
  return ShrunkCodes(std::vector<std::uint16_t>(codes));
}

Bytes ShrunkCodes(const std::vector<std::uint16_t>& codes) { return tools::ShrunkCodes(codes); }

Bytes ReducedData(const std::vector<FollowerSet>& sets, const std::vector<Field>& fields) {
  tools::BitWriter writer;
  for (int symbol = 255; symbol >= 0; --symbol) {
    const Bytes* followers = nullptr;
    for (const FollowerSet& set : sets) {
      if (set.symbol == symbol) followers = &set.followers;
    }
    writer.Write(followers ? static_cast<std::uint32_t>(followers->size()) : 0, 6);
    if (followers) {
      for (std::uint8_t follower : *followers) writer.Write(follower, 8);
    }
  }
  for (const Field& field : fields) writer.Write(field.value, field.width);
  return writer.Finish();
}

std::string MethodName(const testing::TestParamInfo<std::uint16_t>& method) {
  return "Method" + std::to_string(method.param);
}

std::vector<Field> Literals(const Bytes& symbols) {
  std::vector<Field> fields;
  for (std::uint8_t symbol : symbols) fields.push_back({symbol, 8});
  return fields;
}

}  // namespace archive_test
