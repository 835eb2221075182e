// quintaro-headless: runs the reader on the virtual clock of the headless host,
// input from a script, captures to a folder; the issue is a folder or its ZIP
// archive. See docs/headless.md.
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "host/common/recorder.h"
#include "host/common/script_file.h"
#include "host/headless/headless_host.h"
#include "input/mouse.h"
#include "issue_archive/issue_archive.h"
#include "shell/magazine.h"
#include "shell/screen_words.h"

namespace {

constexpr int kExitRunDone = 0;
constexpr int kExitCapturesFailed = 1;
constexpr int kExitUsage = 2;

struct Options {
  std::filesystem::path script;
  std::filesystem::path record;
  std::filesystem::path out = "headless-out";
  std::filesystem::path issue = ".";
  bool mousePresent = true;
};

int Usage() {
  std::fputs(
      "usage: quintaro-headless [--script FILE] [--record FILE] [--out DIR] [--no-mouse] "
      "[ISSUE_DIR | ISSUE.ZIP]\n",
      stderr);
  return kExitUsage;
}

bool ParseOptions(int argc, char** argv, Options& options) {
  bool issueGiven = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if ((arg == "--script" || arg == "--out") && i + 1 < argc) {
      (arg == "--script" ? options.script : options.out) = argv[++i];
    } else if (arg == "--record" && i + 1 < argc) {
      options.record = std::filesystem::absolute(argv[++i]);
    } else if (arg == "--no-mouse") {
      options.mousePresent = false;
    } else if (!arg.starts_with("--") && !issueGiven) {
      options.issue = arg;
      issueGiven = true;
    } else {
      return false;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!ParseOptions(argc, argv, options)) return Usage();

  host::ScriptFile scriptFile;
  if (!options.script.empty()) scriptFile = host::ReadScriptFile(options.script);
  if (!scriptFile.error.empty()) {
    std::fprintf(stderr, "quintaro-headless: %s\n", scriptFile.error.c_str());
    return kExitUsage;
  }
  const host::Script script = host::ParseScript(scriptFile.text);
  if (!script.error.empty()) {
    std::fprintf(stderr, "quintaro-headless: %s: %s\n", options.script.c_str(),
                 script.error.c_str());
    return kExitUsage;
  }

  // The output folder is named from where we were started; the run itself
  // takes place in the issue's folder.
  std::error_code error;
  const auto out = std::filesystem::absolute(options.out, error);
  if (!error) std::filesystem::create_directories(out, error);
  if (error) {
    std::fprintf(stderr, "quintaro-headless: cannot create %s\n", options.out.c_str());
    return kExitCapturesFailed;
  }
  // An archive is read from memory and the run stays where it was started; a
  // folder is where the run takes place.
  const issue_archive::ArchiveOpening opening = issue_archive::OpenIssue(options.issue);
  for (const std::string& line : opening.messages)
    std::fprintf(stderr, "quintaro-headless: %s\n", line.c_str());
  if (!opening.opened) return kExitUsage;

  const host::HeadlessSettings settings{.outDir = out,
                                        .mousePresent = options.mousePresent,
                                        .pointerSpanX = input::kPointerMaxX,
                                        .pointerSpanY = input::kPointerMaxY,
                                        .describeScreen = &shell::DescribeScreen};
  if (!options.record.empty()) {
    if (const auto failure =
            host::StartRecording(options.record, host::PcSettingsFor(settings, script))) {
      std::fprintf(stderr, "quintaro-headless: %s\n", failure->c_str());
      return kExitCapturesFailed;
    }
  }
  const host::RunOutcome outcome = host::RunHeadless(settings, script, shell::RunMagazine);
  const auto recordFailure = host::StopRecording();
  // The run went on without them: a notice, not a failure.
  if (!outcome.shotsNotTaken.empty())
    std::fprintf(stderr, "quintaro-headless: %s\n", outcome.shotsNotTaken.c_str());
  if (!outcome.capturesWritten || recordFailure) {
    std::fprintf(stderr, "quintaro-headless: %s\n",
                 recordFailure ? recordFailure->c_str() : outcome.error.c_str());
    return kExitCapturesFailed;
  }
  return kExitRunDone;
}
