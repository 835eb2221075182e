#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/dos_files.h"
#include "platform/pc.h"
#include "platform/printer.h"
#include "platform/program.h"
#include "tests/support/exit_code.h"
#include "tests/support/fake_host.h"
#include "tests/support/test_files.h"

namespace platform {
namespace {

using test_support::ExitCodeOf;

using fake_host::Host;

std::string Printed() { return {Host.printed.begin(), Host.printed.end()}; }

class PrinterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fake_host::Reset();
    ResetFileLayer();
    ResetPrinter();
    OpenPrinter();
  }
};

TEST_F(PrinterTest, LineGoesOutUnchangedWithCrLfInOneDelivery) {
  Host.printerWritesLeft = 1;  // a second delivery for the same line would fail
  PrinterWriteLine("  --= \xC4\xC4 =--\t\x1a");
  EXPECT_EQ(IoResult(), 0);
  EXPECT_EQ(Printed(), "  --= \xC4\xC4 =--\t\x1a\r\n");
}

TEST_F(PrinterTest, EmptyLineIsCrLf) {
  PrinterWriteLine("");
  EXPECT_EQ(Printed(), "\r\n");
}

TEST_F(PrinterTest, FailedWriteLeaves160AndLaterWritesSendNothingUntilFetched) {
  Host.printerWritesLeft = 1;
  PrinterWriteLine("one");
  PrinterWriteLine("two");  // the printer goes off line here
  EXPECT_TRUE(IoErrorPending());
  Host.printerWritesLeft = -1;  // back on line, but the code is still pending
  PrinterWriteLine("three");
  EXPECT_EQ(Printed(), "one\r\n");
  EXPECT_EQ(IoResult(), kErrorDeviceWriteFault);
  EXPECT_EQ(IoResult(), 0);
  PrinterWriteLine("four");
  EXPECT_EQ(Printed(), "one\r\nfour\r\n");
  EXPECT_EQ(IoResult(), 0);
}

TEST_F(PrinterTest, WritingBeforeTheDeviceIsOpenSendsNothing) {
  ResetPrinter();
  PrinterWriteLine("early");
  EXPECT_EQ(IoResult(), kErrorFileNotOpen);
  EXPECT_EQ(Printed(), "");
}

TEST(RunError, ReportsThreeDigitsAndThePlaceThenEndsWithTheNumber) {
  struct Case {
    int number;
    std::string line;
  };
  const Case cases[] = {
      {203, "Runtime error 203 at GetMem."},
      {2, "Runtime error 002 at LoadResource."},
      {106, "Runtime error 106 at ReadPackEntry."},
  };
  for (const Case& c : cases) {
    fake_host::Reset();
    const std::string place =
        c.line.substr(c.line.find(" at ") + 4, c.line.size() - c.line.find(" at ") - 5);
    EXPECT_EQ(ExitCodeOf([&] { RunError(c.number, place); }), c.number);
    EXPECT_EQ(ConsoleTranscript(), c.line + "\n");
  }
}

TEST(EndProgram, HaltCarriesTheExitCode) {
  for (int code : {0, 255}) {
    EXPECT_EQ(ExitCodeOf([code] { EndProgram(code); }), code);
  }
}

TEST(RunProgram, RunsWhatTheFileLookupFindsAndLogsHowItWent) {
  fake_host::Reset();
  ResetFileLayer();
  test_support::TempFolder dir;
  dir.Enter();
  RunProgram("NFO.COM", "");
  dir.Write("nfo.com", "\xC3");  // RET: to the INT 20h at the start of its PSP
  RunProgram("NFO.COM", "/X");
  RunProgram("..\\NFO.COM", "");
  std::vector<std::string> log;
  for (const ProgramRun& run : ProgramRuns()) {
    log.push_back(run.path + "|" + run.commandLine + "|" + OutcomeText(run.outcome));
  }
  EXPECT_EQ(log, (std::vector<std::string>{"NFO.COM||missing", "NFO.COM|/X|ended 0",
                                           "..\\NFO.COM||missing"}));
  EXPECT_EQ(IoResult(), 0);  // a failure to start is not looked for
  // An error code the reader left pending neither stops the run nor is lost.
  SetIoError(kErrorFileNotOpen);
  RunProgram("NFO.COM", "");
  EXPECT_EQ(OutcomeText(ProgramRuns().back().outcome), "ended 0");
  EXPECT_EQ(IoResult(), kErrorFileNotOpen);
  PowerOn({});
  EXPECT_TRUE(ProgramRuns().empty());
}

}  // namespace
}  // namespace platform
