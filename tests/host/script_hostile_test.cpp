// Scripts and records from strangers: too large, asking for more emulated time
// than a day, or carrying terminal escape codes into the error message.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <malloc.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "host/common/record_player.h"
#include "host/common/script.h"
#include "host/common/script_file.h"
#include "tests/support/test_files.h"

namespace host {
namespace {

// `line` repeated until the text is `size` bytes (the last copy cut short).
std::string Repeated(std::string_view line, std::size_t size) {
  std::string text;
  text.reserve(size);
  while (text.size() < size) text.append(line.substr(0, size - text.size()));
  return text;
}

const std::string kTooLarge = "record too large (" + std::to_string(kMaxScriptBytes + 1) +
                              " bytes, at most " + std::to_string(kMaxScriptBytes) + ")";
const std::string kTooLong = "the script asks for more than 24 hours of emulated time";

struct HostileScript {
  const char* what;
  std::function<std::string()> text;
  std::string error;  // empty: the script is taken
  friend void PrintTo(const HostileScript& c, std::ostream* out) { *out << c.what; }
};

std::string CaseName(const ::testing::TestParamInfo<HostileScript>& info) {
  return info.param.what;
}

class HostileScriptTest : public ::testing::TestWithParam<HostileScript> {};

TEST_P(HostileScriptTest, IsRefusedWithItsReasonOrTakenWhole) {
  const HostileScript& c = GetParam();
  const std::string text = c.text();
  const Script script = ParseScript(text);
  EXPECT_EQ(script.error, c.error);
  if (c.error.empty()) return;
  EXPECT_TRUE(script.commands.empty());
  // The window's and the page's replay refuse it the same way.
  EXPECT_EQ(ParsePlayback(text).error, c.error);
}

INSTANTIATE_TEST_SUITE_P(
    Strangers, HostileScriptTest,
    ::testing::Values(
        // 3 million "at 1" lines killed the page; one byte over the limit is refused.
        HostileScript{"OneByteOverTheSizeLimit",
                      [] { return Repeated("at 1\n", kMaxScriptBytes + 1); }, kTooLarge},
        HostileScript{"RightAtTheSizeLimit", [] { return Repeated("at 1\n", kMaxScriptBytes); },
                      ""},
        HostileScript{"LongestWait", [] { return std::string("wait 4294967295\n"); },
                      "line 1: " + kTooLong},
        HostileScript{"LatestMoment", [] { return std::string("at 4294967295\n"); },
                      "line 1: " + kTooLong},
        HostileScript{"WaitsAddUpPastADay",
                      [] { return std::string("wait 86400000\nsync\nwait 1\n"); },
                      "line 3: " + kTooLong},
        HostileScript{"AWaitAfterAMomentADayIn", [] { return std::string("at 86400\nwait 1\n"); },
                      "line 2: " + kTooLong},
        HostileScript{"AnEarlierMomentTakesNothingBack",
                      [] { return std::string("wait 86400000\nat 1\nwait 1\n"); },
                      "line 3: " + kTooLong},
        HostileScript{"ExactlyADay", [] { return std::string("at 86399.5\nwait 500\n"); }, ""},
        // The terminal would retitle its window, clear itself, take CSI as ESC [.
        HostileScript{"TitleSequenceAsACommand", [] { return std::string("\x1b]0;OWNED\a\n"); },
                      "line 1: unknown command \"^[]0;OWNED^G\""},
        HostileScript{"ClearScreenAsAKey", [] { return std::string("key A \x1b[2J\n"); },
                      "line 1: unknown key \"^[[2J\""},
        HostileScript{"Utf8CsiAsAKey",
                      [] {
                        return std::string(
                            "down Esc\nkey \xc2\x9b"
                            "2J\n");
                      },
                      "line 2: unknown key \"<U+009B>2J\""},
        HostileScript{"BareCsiByteAsACommand",
                      [] {
                        return std::string(
                            "\x9b"
                            "2J\n");
                      },
                      "line 1: unknown command \"\\x9B2J\""},
        HostileScript{"AMegabyteWord", [] { return std::string(1'000'000, 'x'); },
                      "line 1: unknown command \"" + std::string(40, 'x') + "...\""}),
    CaseName);

TEST(ScriptFileTest, AFileOverTheLimitIsRefusedUnread) {
  test_support::TempFolder folder;
  // Sparse: a gigabyte that would take seconds to read and all the page's memory.
  const auto huge = folder / "huge.record";
  folder.Write("huge.record", "at 1\n");
  std::filesystem::resize_file(huge, 1ull << 30);
  EXPECT_EQ(ReadScriptFile(huge).error,
            huge.string() + ": record too large (1073741824 bytes, at most 4194304)");

  folder.Write("over.record", Repeated("at 1\n", kMaxScriptBytes + 1));
  EXPECT_EQ(ReadScriptFile(folder / "over.record").error,
            (folder / "over.record").string() + ": " + kTooLarge);

  const std::string taken = Repeated("at 1\n", kMaxScriptBytes);
  folder.Write("taken.record", taken);
  const ScriptFile read = ReadScriptFile(folder / "taken.record");
  EXPECT_EQ(read.error, "");
  EXPECT_TRUE(read.text == taken);

  EXPECT_EQ(ReadScriptFile(folder / "missing").error,
            "cannot read " + (folder / "missing").string());
}

// `text` read through a FIFO, as `--script <(...)` gives it: a file with no
// size up front, and its end only when the writer closes it.
ScriptFile ReadThroughFifo(const test_support::TempFolder& folder, std::string_view text) {
  const auto fifo = folder / "record.fifo";
  EXPECT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  std::atomic<bool> written{false};
  std::thread writer([&] {
    // A reader that stops early makes the write fail rather than end the tests.
    sigset_t pipe;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
    const int out = open(fifo.c_str(), O_WRONLY);  // waits for a reader
    for (std::size_t at = 0; out >= 0 && at < text.size();) {
      const ssize_t n = write(out, text.data() + at, text.size() - at);
      if (n <= 0) break;
      at += static_cast<std::size_t>(n);
    }
    if (out >= 0) close(out);
    written = true;
  });
  ScriptFile got = ReadScriptFile(fifo);
  // A reader of our own lets the writer open and finish whatever was left.
  const int drain = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  std::string rest(1 << 16, '\0');
  while (!written) {
    pollfd ready{.fd = drain, .events = POLLIN, .revents = 0};
    if (poll(&ready, 1, 10) > 0 && read(drain, rest.data(), rest.size()) < 0) break;
  }
  writer.join();
  close(drain);
  return got;
}

TEST(ScriptFileTest, AFifoOverTheLimitIsRefusedNotCut) {
  test_support::TempFolder folder;
  // Only the limit and one byte are read, whatever the writer has more.
  EXPECT_EQ(ReadThroughFifo(folder, Repeated("at 1\n", kMaxScriptBytes + 100'000)).error,
            (folder / "record.fifo").string() + ": record too large (more than " +
                std::to_string(kMaxScriptBytes) + " bytes)");
  std::filesystem::remove(folder / "record.fifo");
  const std::string taken = Repeated("at 1\n", kMaxScriptBytes);
  const ScriptFile read = ReadThroughFifo(folder, taken);
  EXPECT_EQ(read.error, "");
  EXPECT_TRUE(read.text == taken);
}

// The bytes the heap hands out, small blocks and mapped ones.
std::size_t HeapInUse() {
  const struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
}

// A megabyte of whole copies of one kind of line holds a few bytes a byte
// once parsed. A stroke a typed character made 3.8 MB of "type" lines hold
// over 500 MB, more than the page has.
TEST(ScriptMemoryTest, AParsedScriptHoldsAFewTimesItsSize) {
  for (const std::string_view line : {"type The reader's own words, typed.\n", "type x\n", "sync\n",
                                      "key a b Esc\n", "shot s\n", "at 1.5\n"}) {
    constexpr std::size_t kMegabyte = 1 << 20;
    const std::string text = Repeated(line, kMegabyte / line.size() * line.size());
    const std::size_t before = HeapInUse();
    const Script script = ParseScript(text);
    const std::size_t held = HeapInUse() - before;
    ASSERT_EQ(script.error, "") << line;
    EXPECT_EQ(script.commands.size(), text.size() / line.size()) << line;
    EXPECT_LE(held, 4 * text.size()) << line << " held " << held << " bytes";
  }
}

}  // namespace
}  // namespace host
