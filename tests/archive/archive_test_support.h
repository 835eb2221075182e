// Shared by the archive tests: a fresh emulated PC and a temporary directory as
// the current one for every test, archives written there by the project's ZIP
// writer, and ExtractMembers run the way the program runs it, with the program's
// end caught.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/test_files.h"
#include "tools/zip/zip_writer.h"

namespace archive_test {

using Bytes = std::vector<std::uint8_t>;

inline constexpr std::string_view kArchiveName = "TEST.ZIP";
inline constexpr std::size_t kArticleBufferSize = 16002;

// A cold-started PC whose current directory is an empty folder of its own.
class ArchiveTest : public testing::Test {
 protected:
  void SetUp() override;

 private:
  test_support::TempFolder folder_;
};

// Writes `bytes` as the file `name` of the current directory.
void WriteFile(std::string_view name, const Bytes& bytes);

// A member whose data is written as given, under any method number, with the
// CRC and size of `content`.
tools::ZipEntry RawMember(std::string name, std::uint16_t method, Bytes data, Bytes content = {});

struct Extraction {
  Bytes output;                 // what reached the destination, from its first byte
  std::optional<int> exitCode;  // set when the program ended during the call
  std::string console;          // what the console got during the call
  bool tailUntouched = true;    // the destination behind the output kept its bytes
};

// ExtractMembers(kArchiveName, pattern, a destination of `destinationSize`
// bytes) over `archive`, written to the current directory first.
Extraction Extract(const Bytes& archive, std::string_view pattern,
                   std::size_t destinationSize = kArticleBufferSize);

// The member data `codes` make for the bit reader: each code at the current
// width, which starts at 9 and grows by one after every 256,1 pair.
Bytes ShrunkCodes(std::initializer_list<std::uint16_t> codes);
Bytes ShrunkCodes(const std::vector<std::uint16_t>& codes);

// Reduced member data: the 256 follower sets (all empty but those given),
// then bit fields of the given widths.
struct FollowerSet {
  std::uint8_t symbol;
  Bytes followers;
};
struct Field {
  std::uint32_t value;
  int width;
};
Bytes ReducedData(const std::vector<FollowerSet>& sets, const std::vector<Field>& fields);
// "Method0" to "Method5": names for tests run once per compression method.
std::string MethodName(const testing::TestParamInfo<std::uint16_t>& method);

// Symbols as plain 8-bit literals, for members whose follower sets are all empty.
std::vector<Field> Literals(const Bytes& symbols);

}  // namespace archive_test
