// The output sink's stream destination and the tool walk's skip to a member's
// stated end, as artzip uses them, checked directly on the walker.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "archive/output_sink.h"
#include "archive/zip_walker.h"
#include "tests/archive/archive_test_support.h"
#include "tests/tools/zip_test_inputs.h"
#include "tools/zip/zip_writer.h"

namespace archive_test {
namespace {

struct Taken {
  Bytes bytes;
  std::vector<std::size_t> loads;
};

archive::OutputStream StreamInto(Taken& taken, std::uint64_t capacity) {
  return {.take =
              [](void* context, std::span<const std::uint8_t> bytes) {
                auto& t = *static_cast<Taken*>(context);
                t.bytes.insert(t.bytes.end(), bytes.begin(), bytes.end());
                t.loads.push_back(bytes.size());
              },
          .context = &taken,
          .capacity = capacity};
}

class OutputStreamTest : public ArchiveTest {
 protected:
  // Walks `entries`, streaming each member with the given capacity; returns
  // what each member gave and the unused bytes the walk skipped.
  std::vector<std::pair<Taken, std::uint32_t>> Walk(const std::vector<tools::ZipEntry>& entries,
                                                    std::uint64_t capacity) {
    WriteFile(kArchiveName, tools::WriteZip(entries));
    std::vector<std::pair<Taken, std::uint32_t>> members;
    archive::OpenWalk(kArchiveName);
    while (archive::ReadLocalHeader()) {
      members.emplace_back();
      archive::SetDestination(StreamInto(members.back().first, capacity));
      archive::ExtractMember();
      members.back().second = archive::SkipUnusedMemberBytes();
    }
    archive::CloseWalk();
    return members;
  }
};

TEST_F(OutputStreamTest, MembersOfAnySizeGoOutABufferLoadAtATime) {
  const Bytes text = zip_test::Text(100000, 3);
  for (std::uint16_t method = 0; method <= 5; ++method) {
    SCOPED_TRACE(method);
    const auto members =
        Walk({{.name = "A.TXT", .data = text, .method = method}, {.name = "B.TXT", .data = {'b'}}},
             std::uint64_t{1} << 40);
    ASSERT_EQ(members.size(), 2u);
    EXPECT_TRUE(members[0].first.bytes == text);
    for (const std::size_t load : members[0].first.loads)
      EXPECT_LE(load, archive::kOutputBufferSize);
    EXPECT_EQ(members[0].second, 0u);
    EXPECT_EQ(members[1].first.bytes, Bytes{'b'});
  }
}

// A capacity stops the member where it ends; the walk still finds the next one.
TEST_F(OutputStreamTest, TheCapacityStopsTheMemberAndTheWalkGoesOn) {
  const Bytes text = zip_test::Text(40000, 4);
  for (std::uint16_t method = 0; method <= 5; ++method) {
    SCOPED_TRACE(method);
    const auto members =
        Walk({{.name = "A.TXT", .data = text, .method = method}, {.name = "B.TXT", .data = {'b'}}},
             20001);
    ASSERT_EQ(members.size(), 2u);
    EXPECT_TRUE(members[0].first.bytes == Bytes(text.begin(), text.begin() + 20001));
    EXPECT_EQ(members[1].first.bytes, Bytes{'b'});
  }
}

// The span destination the reader uses is as it was once a stream was set.
TEST_F(OutputStreamTest, ASpanAfterAStreamFillsFromItsStart) {
  Taken taken;
  archive::SetDestination(StreamInto(taken, 100));
  const Extraction result =
      Extract(tools::WriteZip({{.name = "A.TXT", .data = {'a', 'b', 'c'}, .method = 1}}), "*.*");
  EXPECT_EQ(result.output, (Bytes{'a', 'b', 'c'}));
  EXPECT_TRUE(result.tailUntouched);
  EXPECT_TRUE(taken.bytes.empty());
}

}  // namespace
}  // namespace archive_test
