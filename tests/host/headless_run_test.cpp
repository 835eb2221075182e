// Whole runs of the headless host, with small stand-in programs in place of the
// magazine: each uses the emulated PC the way the magazine does and leaves what
// it saw on the console.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "host/headless/captures.h"
#include "host/headless/headless_host.h"
#include "platform/child_program.h"
#include "platform/pc.h"
#include "tests/support/cases.h"
#include "tests/support/test_files.h"

namespace host {
namespace {

namespace fs = std::filesystem;

struct Captured {
  RunOutcome outcome;
  std::shared_ptr<const test_support::TempFolder> folder;  // the captures live as long as this
  fs::path dir;

  std::string File(const std::string& name) const { return test_support::ReadFileText(dir / name); }
};

template <typename Program>
Captured RunScript(std::string_view scriptText, Program program, HeadlessSettings settings = {}) {
  const Script script = ParseScript(scriptText);
  EXPECT_EQ(script.error, "");
  auto folder = std::make_shared<const test_support::TempFolder>();
  settings.outDir = folder->path();
  settings.pointerSpanX = 304;
  settings.pointerSpanY = 184;
  return {RunHeadless(settings, script, program), folder, settings.outDir};
}

void Say(const std::string& text) { platform::ConsoleWriteLine(text); }

// Waits for input as the magazine does: the mouse, then the keyboard, each pass.
[[noreturn]] void EchoInput() {
  platform::MouseSetHorizontalRange(0, 758);
  platform::MouseSetVerticalRange(0, 758);
  for (;;) {
    const platform::MouseState mouse = platform::MouseGetState();
    if (mouse.buttons != 0) {
      Say("click " + std::to_string(mouse.x * 304 / 758) + " " +
          std::to_string(mouse.y * 184 / 758) + " " + std::to_string(mouse.buttons));
    }
    if (platform::KeyPressed()) {
      const std::uint8_t key = platform::ReadKey();
      Say("key " + std::to_string(key) + " at " + std::to_string(platform::Microseconds()));
      if (key == 27) platform::EndProgram(3);
    }
  }
}

TEST(HeadlessRunTest, VirtualClockJumpsToEachWaitAndStepsOnEachPoll) {
  std::vector<std::uint64_t> seen;
  const Captured run = RunScript("", [&seen] {
    seen.push_back(platform::Microseconds());
    platform::Delay(250);
    seen.push_back(platform::Microseconds());
    while (platform::ReadInputStatus() & platform::kRetraceBit) {
    }
    while (!(platform::ReadInputStatus() & platform::kRetraceBit)) {
    }
    seen.push_back(platform::Microseconds());
    platform::KeyPressed();
    seen.push_back(platform::Microseconds());
    platform::EndProgram(7);
  });
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_EQ(seen[0], 0u);
  EXPECT_EQ(seen[1], 250000u);
  // The retrace wait ends exactly where a frame starts.
  EXPECT_EQ(seen[2], platform::FrameStart(platform::FrameAt(seen[2])));
  EXPECT_GT(seen[2], seen[1]);
  EXPECT_LE(seen[2] - seen[1], static_cast<std::uint64_t>(platform::kFrameMicros) + 1);
  EXPECT_EQ(seen[3], seen[2] + 1000);
  EXPECT_EQ(run.outcome.end, RunEnd::Exited);
  EXPECT_EQ(run.File("exit.txt"), "7\n");
}

TEST(HeadlessRunTest, WaitCountsVirtualMillisecondsFromWhereItStarts) {
  // The script starts at the first poll (1 ms); the key goes in 500 ms later.
  const Captured run = RunScript("wait 500\nkey Esc\n", EchoInput);
  EXPECT_EQ(run.File("console.txt"), "key 27 at 501000\n");
  EXPECT_EQ(run.File("exit.txt"), "3\n");
}

TEST(HeadlessRunTest, KeysAndTypedTextArriveInOrderAsTheBiosGivesThem) {
  const Captured run = RunScript("sync\nkey Shift-A\nkey Up\ntype b!\nkey Esc\n", EchoInput);
  std::string codes;
  std::istringstream lines(run.File("console.txt"));
  for (std::string line; std::getline(lines, line);) {
    codes += line.substr(4, line.find(" at ") - 4) + " ";
  }
  EXPECT_EQ(codes, "65 0 72 98 33 27 ");
  EXPECT_EQ(run.File("exit.txt"), "3\n");
}

// Like the menu: after each input it redraws (a delay and a retrace), throws
// away the keys typed ahead, after "x" waits for the buttons to be up (as after
// Esc), and only then waits for a key or a click ("C").
[[noreturn]] void FlushingMenu() {
  bool latch = false;
  for (;;) {
    platform::Delay(30);
    while (!(platform::ReadInputStatus() & platform::kRetraceBit)) {
    }
    while (platform::KeyPressed()) platform::ReadKey();
    while (latch && platform::MouseGetState().buttons != 0) {
    }
    char input = 0;
    while (input == 0) {
      if (platform::MouseGetState().buttons != 0) input = 'C';
      if (platform::KeyPressed()) input = static_cast<char>(platform::ReadKey());
    }
    platform::ConsoleWrite(std::string(1, input));
    if (input == 27) platform::EndProgram(0);
    latch = input == 'x';
  }
}

TEST(HeadlessRunTest, EachInputWaitsUntilTheProgramWaitsAgain) {
  const Captured run =
      RunScript("sync\nkey a\nkey b\ntype cd\nkey x\nclick\nclick\nkey Esc\n", FlushingMenu);
  EXPECT_EQ(run.File("console.txt"), "abcdxCC\x1b");
  EXPECT_EQ(run.File("exit.txt"), "0\n");
}

// A burst of keys is done only when the program has read every one of them and
// waits again: the run, stopped by the script running out, has echoed all ten,
// whether or not a mouse is polled between two keys.
class KeyBurstTest : public testing::TestWithParam<bool> {};

TEST_P(KeyBurstTest, EndsOnlyWhenEveryKeyHasBeenRead) {
  HeadlessSettings settings;
  settings.mousePresent = GetParam();
  const Captured run = RunScript("sync\nkey 1 2 3 4 5 6 7 8 9 0\n", EchoInput, settings);
  std::string keys;
  std::istringstream lines(run.File("console.txt"));
  for (std::string line; std::getline(lines, line);) keys += line.substr(4, 2) + " ";
  EXPECT_EQ(keys, "49 50 51 52 53 54 55 56 57 48 ");
  EXPECT_EQ(run.File("exit.txt"), "waiting\n");
}

INSTANTIATE_TEST_SUITE_P(HeadlessRunTest, KeyBurstTest, test_support::kWithAndWithoutMouse,
                         test_support::MouseCaseName);

TEST(HeadlessRunTest, CtrlBreakEndsTheProgram) {
  const Captured run = RunScript("key Ctrl-Break\n", EchoInput);
  EXPECT_EQ(run.File("exit.txt"), "255\n");
}

int Count(const std::string& text, const std::string& part) {
  int count = 0;
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

TEST(HeadlessRunTest, ClickIsSeenOnceAtThePixelAsked) {
  const Captured run = RunScript(
      "sync\nmouse 303 184\nclick right\nmouse 1 1\nclick\n"
      "mouse 0 0\npress middle\nwait 5\nrelease middle\n",
      EchoInput);
  const std::string console = run.File("console.txt");
  EXPECT_EQ(console.substr(0, 40), "click 303 184 2\nclick 1 1 1\nclick 0 0 4\n");
  EXPECT_EQ(Count(console, "click 303 184 2\n"), 1);
  EXPECT_EQ(Count(console, "click 1 1 1\n"), 1);
  // Held for 5 ms, the button is down at every poll in between.
  EXPECT_GE(Count(console, "click 0 0 4\n"), 2);
  EXPECT_EQ(Count(console, "click"), Count(console, "\n"));
  EXPECT_EQ(run.File("exit.txt"), "waiting\n");
}

TEST(HeadlessRunTest, ScriptRunningOutStopsTheProgramWhereItWaits) {
  const Captured run = RunScript("# nothing to do\n", EchoInput);
  EXPECT_EQ(run.outcome.end, RunEnd::Waiting);
  EXPECT_EQ(run.File("exit.txt"), "waiting\n");
  EXPECT_TRUE(run.outcome.capturesWritten);
  for (const char* name : {"console.txt", "printer.bin", "runs.txt", "locks.txt", "frames.txt"}) {
    EXPECT_TRUE(fs::exists(run.dir / name)) << name;
  }
}

TEST(HeadlessRunTest, RunawayProgramsStopOnTheTimeGuard) {
  HeadlessSettings settings;
  settings.timeoutMicros = 60ull * 1000000;
  // Never polls for input.
  const Captured spinning = RunScript(
      "",
      [] {
        for (;;) platform::Delay(1000);
      },
      settings);
  EXPECT_EQ(spinning.File("exit.txt"), "timeout\n");
  // Polls for input, but never settles into waiting for it.
  const Captured restless = RunScript(
      "sync\n",
      [] {
        for (;;) {
          platform::KeyPressed();
          platform::Delay(10);
        }
      },
      settings);
  EXPECT_EQ(restless.File("exit.txt"), "timeout\n");
  // A program the PC runs that computes and never asks for input, however
  // long the script waits for it; its instructions move the clock on.
  const Captured computing = RunScript(
      "wait 3600000\n",
      [] {
        const std::uint8_t loop[] = {0x40, 0xEB, 0xFD};  // inc ax; jmp back
        platform::RunComImage(loop);
        platform::EndProgram(0);
      },
      settings);
  EXPECT_EQ(computing.File("exit.txt"), "timeout\n");
}

TEST(HeadlessRunTest, PrinterFailsWhenTheScriptSays) {
  const Captured run = RunScript("printer fail-after 1\nwait 30\nprinter online\n", [] {
    platform::OpenPrinter();
    platform::Delay(1);  // the script starts here
    for (const char* line : {"A", "B", "C"}) {
      platform::PrinterWriteLine(line);
      Say(std::to_string(platform::IoResult()));
      platform::Delay(20);
    }
    platform::EndProgram(0);
  });
  EXPECT_EQ(run.File("printer.bin"), "A\r\nC\r\n");
  EXPECT_EQ(run.File("console.txt"), "0\n160\n0\n");
}

TEST(HeadlessRunTest, ProgramRunsAndLockLightsAreRecorded) {
  const Captured run = RunScript("", [] {
    platform::RunProgram("NFO.COM", "");
    platform::RunProgram("C:\\TOOLS\\X.EXE", "/a b");
    platform::KeyboardFlags() |= platform::kCapsLockBit;
    platform::Delay(1500);
    platform::KeyboardStatus();
    platform::KeyboardFlags() |= platform::kNumLockBit | platform::kScrollLockBit;
    platform::KeyboardFlags() &= static_cast<std::uint8_t>(~platform::kCapsLockBit);
    platform::Delay(250);
    platform::KeyboardStatus();
    platform::EndProgram(0);
  });
  EXPECT_EQ(run.File("runs.txt"), "NFO.COM\t\tmissing\nC:\\TOOLS\\X.EXE\t/a b\tmissing\n");
  EXPECT_EQ(run.File("locks.txt"), "1500 nCs\n1750 NcS\n");
}

// The lights change every half second for as long as a script runs: their
// lines go to locks.txt as they come, not into memory until the end.
TEST(HeadlessRunTest, LockLightsAreWrittenAsTheRunGoes) {
  const test_support::TempFolder folder;
  const Script script = ParseScript("");
  const HeadlessSettings settings{.outDir = folder.path()};
  std::string midway;
  RunHeadless(settings, script, [&] {
    platform::KeyboardFlags() |= platform::kCapsLockBit;
    platform::Delay(500);
    platform::KeyboardStatus();
    platform::Delay(500);
    midway = test_support::ReadFileText(folder / "locks.txt");
    platform::EndProgram(0);
  });
  EXPECT_EQ(midway, "500 nCs\n");
  EXPECT_EQ(test_support::ReadFileText(folder / "locks.txt"), midway);
}

// A program that flips a lock bit and polls, as fast as it can, changes the
// lights at every poll: locks.txt stops at its limit and says it was cut.
TEST(HeadlessRunTest, LockLightsStopAtTheCapturesLimitAndSaySo) {
  const Captured run = RunScript("", [] {
    std::uint64_t written = 0;
    for (int change = 1; written < kTextCaptureLimit + 1000; ++change) {
      platform::KeyboardFlags() ^= platform::kCapsLockBit;
      platform::KeyboardStatus();
      written += LightChangeLine({platform::Microseconds(), platform::KeyboardLights()}).size() + 1;
      if (change % 1000 == 0) platform::Delay(1);
    }
    platform::EndProgram(0);
  });
  const std::string locks = run.File("locks.txt");
  const std::size_t lastLine = locks.rfind('\n', locks.size() - 2) + 1;
  EXPECT_LE(lastLine, kTextCaptureLimit);
  EXPECT_TRUE(locks.substr(lastLine).starts_with("[cut here: ")) << locks.substr(lastLine);
}

// Draws where the pointer is in the colour of the last key, and runs a light
// on the half-second tick: everything a run captures changes with the input.
[[noreturn]] void Painter() {
  Say("painter");
  platform::SetVideoMode(platform::VideoMode::Graphics320x200);
  platform::MouseSetHorizontalRange(0, 758);
  platform::MouseSetVerticalRange(0, 758);
  platform::OpenPrinter();
  std::uint8_t colour = 15;
  for (;;) {
    const platform::MouseState mouse = platform::MouseGetState();
    const int x = mouse.x * 304 / 758, y = mouse.y * 184 / 758;
    platform::Byte(platform::kVideoSegment, static_cast<std::uint16_t>(y * 320 + x)) = colour;
    if (mouse.buttons) platform::SetColourRegister(colour, 63, 0, 0);
    if (platform::GetTime().hundredths / 50 == 1) {
      platform::KeyboardFlags() |= platform::kScrollLockBit;
    } else {
      platform::KeyboardFlags() &= static_cast<std::uint8_t>(~platform::kScrollLockBit);
    }
    platform::KeyboardStatus();
    if (platform::KeyPressed()) {
      colour = platform::ReadKey();
      platform::PrinterWriteLine(std::string(1, static_cast<char>(colour)));
      if (colour == 27) platform::EndProgram(0);
    }
  }
}

constexpr std::string_view kPainterScript =
    "sync\n"
    "shot start\n"
    "mouse 100 50\n"
    "type xy\n"
    "click\n"
    "wait 1200\n"
    "shot middle\n"
    "mouse 304 184\n"
    "sync\n"
    "shot end\n"
    "key Esc\n";

TEST(HeadlessRunTest, ShotsAreTakenWhenTheScriptSays) {
  const Captured run = RunScript(kPainterScript, Painter);
  const std::string frames = run.File("frames.txt");
  std::istringstream lines(frames);
  std::vector<std::string> names, hashes;
  for (std::string name, hash; lines >> name >> hash;) {
    names.push_back(name);
    hashes.push_back(hash);
    EXPECT_EQ(hash.size(), 16u);
    EXPECT_EQ(run.File(name + ".png").substr(0, 8), "\x89PNG\r\n\x1a\n");
  }
  EXPECT_EQ(names, (std::vector<std::string>{"start", "middle", "end"}));
  EXPECT_NE(hashes[0], hashes[1]);
  EXPECT_NE(hashes[1], hashes[2]);
  EXPECT_EQ(run.File("printer.bin"), "x\r\ny\r\n\x1b\r\n");
  EXPECT_EQ(run.File("exit.txt"), "0\n");
}

// A script may ask for a shot at every line: past either limit the shots are
// not taken, frames.txt ends saying how many, and the run goes on to its end.
struct ShotLimitCase {
  std::string what;
  ShotLimits limits;
  std::size_t taken;
};
void PrintTo(const ShotLimitCase& c, std::ostream* out) { *out << c.what; }

class ShotLimitTest : public testing::TestWithParam<ShotLimitCase> {};

TEST_P(ShotLimitTest, ShotsPastTheLimitAreCutAndTheRunGoesOn) {
  const ShotLimitCase& c = GetParam();
  HeadlessSettings settings;
  settings.shotLimits = c.limits;
  const Captured run =
      RunScript("sync\nshot a\nshot b\nshot c\nshot d\nkey Esc\n", EchoInput, settings);
  const std::vector<std::string> names{"a", "b", "c", "d"};
  std::istringstream lines(run.File("frames.txt"));
  std::vector<std::string> framed;
  std::string line;
  while (framed.size() < c.taken && std::getline(lines, line))
    framed.push_back(line.substr(0, line.find(' ')));
  EXPECT_EQ(framed, std::vector<std::string>(names.begin(),
                                             names.begin() + static_cast<std::ptrdiff_t>(c.taken)));
  for (std::size_t i = 0; i < names.size(); ++i) {
    EXPECT_EQ(fs::exists(run.dir / (names[i] + ".png")), i < c.taken) << names[i];
    EXPECT_EQ(fs::exists(run.dir / (names[i] + ".txt")), i < c.taken) << names[i];
  }
  std::string rest;
  std::getline(lines, rest, '\0');
  const std::string notTaken = ShotsNotTaken(names.size() - c.taken, c.limits);
  EXPECT_TRUE(notTaken.starts_with(std::to_string(names.size() - c.taken) + " more shots"))
      << notTaken;
  EXPECT_EQ(rest, "[cut here: " + notTaken + "]\n");
  EXPECT_EQ(run.outcome.shotsNotTaken, notTaken);
  EXPECT_TRUE(run.outcome.capturesWritten);
  EXPECT_EQ(run.File("exit.txt"), "3\n");  // the Esc after the shots was typed
}

INSTANTIATE_TEST_SUITE_P(
    HeadlessRunTest, ShotLimitTest,
    testing::Values(ShotLimitCase{"two shots at most", {.shots = 2, .bytes = kShotBytesLimit}, 2},
                    ShotLimitCase{
                        "none after the first one's bytes", {.shots = kMostShots, .bytes = 1}, 1},
                    ShotLimitCase{"none at all", {.shots = 0, .bytes = kShotBytesLimit}, 0}));

TEST(HeadlessRunTest, SameScriptGivesTheSameCapturesByteForByte) {
  const Captured first = RunScript(kPainterScript, Painter);
  const Captured second = RunScript(kPainterScript, Painter);
  std::size_t files = 0;
  for (const auto& entry : fs::directory_iterator(first.dir)) {
    const std::string name = entry.path().filename().string();
    EXPECT_EQ(first.File(name), second.File(name)) << name;
    ++files;
  }
  EXPECT_EQ(files, 12u);  // six text captures and three shots, each a picture and its words
  EXPECT_NE(first.File("locks.txt"), "");
}

TEST(HeadlessRunTest, WithoutAMouseDriverTheProgramSeesNone) {
  HeadlessSettings settings;
  settings.mousePresent = false;
  const Captured run = RunScript(
      "sync\nclick\nkey Esc\n",
      [] {
        Say(std::to_string(platform::MouseReset()));
        EchoInput();
      },
      settings);
  EXPECT_EQ(run.File("console.txt").substr(0, 2), "0\n");
  EXPECT_EQ(run.File("console.txt").find("click"), std::string::npos);
  EXPECT_EQ(run.File("exit.txt"), "3\n");
}

}  // namespace
}  // namespace host
