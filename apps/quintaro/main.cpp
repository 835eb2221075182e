// quintaro: the reader of the issue in ISSUE_DIR (or its archive ISSUE.ZIP) in a
// window. Without ISSUE_DIR
// it reads the current folder when that holds an issue, else the sample issue
// installed with it. See man/quintaro.6 and docs/window.md.
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <variant>

#include "apps/quintaro/icon.h"
#include "host/common/cp437_text.h"
#include "host/common/record_player.h"
#include "host/common/recorder.h"
#include "host/common/script.h"
#include "host/common/script_file.h"
#include "host/sdl/issue_folder.h"
#include "host/sdl/sdl_host.h"
#include "input/mouse.h"
#include "issue_archive/issue_archive.h"
#include "platform/console.h"
#include "platform/memory.h"
#include "platform/pc.h"
#include "platform/program.h"
#include "printable/printable_text.h"
#include "shell/magazine.h"

namespace {

constexpr int kExitUsage = 2;
constexpr int kExitNoWindow = 2;
constexpr int kIconSize = 64;

struct Options {
  host::sdl::WindowSettings window;
  bool mousePresent = true;
  std::optional<std::filesystem::path> issue;
  std::optional<std::filesystem::path> record;
  std::optional<std::filesystem::path> replay;
};

int Usage(std::FILE* to, int exitCode) {
  std::fputs(
      "usage: quintaro [--integer-scale] [--fullscreen] [--no-mouse] [--verbose]\n"
      "                [--record FILE] [--replay FILE] [ISSUE_DIR | ISSUE.ZIP]\n"
      "       quintaro --help | --version\n"
      "Reads the issue in ISSUE_DIR, or in its archive ISSUE.ZIP, in a window. Without\n"
      "either: the current folder when it holds an issue, else the sample issue\n"
      "installed with the reader.\n"
      "Alt+Enter or F11: fullscreen. Ctrl+F5: screenshot. Closing the window ends the reader.\n"
      "--record FILE writes every input as a script that quintaro-headless replays;\n"
      "--replay FILE plays such a record back until a key or a click takes over.\n",
      to);
  return exitCode;
}

// The sample issue installed beside the program, found from where the program
// itself lies (so an unpacked or moved installation finds its own).
std::filesystem::path InstalledIssue() {
  std::error_code error;
  const auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return QUINTARO_INSTALLED_ISSUE;
  return host::sdl::InstalledIssueFolder(executable, QUINTARO_ISSUE_FROM_BINDIR);
}

bool ParseOptions(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--integer-scale") {
      options.window.scaling = host::sdl::Scaling::Integer;
    } else if (arg == "--fullscreen") {
      options.window.fullscreen = true;
    } else if (arg == "--no-mouse") {
      options.mousePresent = false;
    } else if (arg == "--verbose") {
      options.window.verbose = true;
    } else if ((arg == "--record" || arg == "--replay") && i + 1 < argc) {
      (arg == "--record" ? options.record : options.replay) = std::filesystem::absolute(argv[++i]);
    } else if (!arg.starts_with("-") && !options.issue) {
      options.issue = arg;
    } else {
      return false;
    }
  }
  return true;
}

// A DOS program's last words stay on the screen after it ends; the window
// closes, so they go to the terminal instead: the text screen's rows down to
// the last one written, when there is anything on it (a normal end leaves it
// clear; after Ctrl-Break the person knows why it ended).
void EchoTextScreen() {
  const std::string text = host::TextScreenText();
  std::fwrite(text.data(), 1, text.size(), stdout);
}

// The record to play back, parsed and checked; a sentence when it cannot be.
std::variant<host::Script, std::string> ReadPlayback(const std::filesystem::path& file) {
  const host::ScriptFile read = host::ReadScriptFile(file);
  if (!read.error.empty()) return read.error;
  host::Script script = host::ParsePlayback(read.text);
  if (!script.error.empty()) return file.string() + ": " + script.error;
  return script;
}

// Opens an issue dropped on the window, on the program's thread, as the
// command line's is opened; it becomes `reading`. A member found damaged only
// now refuses it, and the issue read before is read again from its start.
void ReadDroppedIssue(const std::string& dropped, std::string& reading) {
  const issue_archive::ArchiveOpening opening = issue_archive::OpenIssue(dropped);
  for (const std::string& line : opening.messages) host::sdl::ShowMessage(line);
  if (opening.opened) {
    reading = dropped;
    host::sdl::ShowMessage("now reading " + printable::PrintableText(reading));
    return;
  }
  issue_archive::OpenIssue(reading);
  host::sdl::ShowMessage("now reading " + printable::PrintableText(reading) + " again");
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (argc == 2 && (std::string_view(argv[1]) == "--help" || std::string_view(argv[1]) == "-h")) {
    return Usage(stdout, 0);
  }
  if (argc == 2 && std::string_view(argv[1]) == "--version") {
    std::puts("quintaro " QUINTARO_VERSION);
    return 0;
  }
  if (!ParseOptions(argc, argv, options)) return Usage(stderr, kExitUsage);

  std::optional<host::Script> playback;
  if (options.replay) {
    auto read = ReadPlayback(*options.replay);
    // Named on the command line, as an option is: said on stderr only.
    if (auto* problem = std::get_if<std::string>(&read)) {
      std::fprintf(stderr, "quintaro: %s\n", problem->c_str());
      return kExitUsage;
    }
    playback = std::move(std::get<host::Script>(read));
  }
  options.window.virtualClock = options.record || options.replay;

  const std::filesystem::path issue =
      options.issue ? *options.issue : host::sdl::DefaultIssueFolder(".", InstalledIssue());
  // Named from where the reader was started, for when it is read again after
  // a dropped issue that could not be.
  std::error_code error;
  const std::string reading = std::filesystem::absolute(issue, error).string();
  // An archive says what is wrong with it when it is read, from memory: the
  // reader then stays in the folder it was started in.
  if (!issue_archive::IsArchiveFile(issue)) {
    if (auto problem = host::sdl::IssueProblem(issue)) {
      host::sdl::ReportError(*problem);
      return kExitUsage;
    }
  }
  const issue_archive::ArchiveOpening opening = issue_archive::OpenIssue(issue);
  if (!opening.opened) {
    host::sdl::ReportError(opening.messages.back());
    return kExitUsage;
  }
  for (const std::string& line : opening.messages)
    std::fprintf(stderr, "quintaro: %s\n", line.c_str());

  options.window.pointerSpanX = input::kPointerMaxX;
  options.window.pointerSpanY = input::kPointerMaxY;
  options.window.icon = quintaro::DrawIcon(kIconSize);
  if (const auto failure = host::sdl::OpenWindow(options.window)) {
    host::sdl::ReportError(*failure + "; try quintaro-headless");
    return kExitNoWindow;
  }

  platform::PcSettings pc;
  pc.mousePresent = options.mousePresent && !(playback && playback->noMouse);
  pc.lockStates =
      playback && playback->lockStates ? *playback->lockStates : host::sdl::HostLockStates();
  if (playback) pc.heldButtons = host::HeldButtonsOf(*playback);
  if (options.record) {
    // Named on the command line, as the record to replay is: said on stderr.
    if (const auto failure = host::StartRecording(*options.record, pc)) {
      host::sdl::CloseWindow();
      std::fprintf(stderr, "quintaro: %s\n", failure->c_str());
      return kExitUsage;
    }
  }
  if (playback) host::StartPlayback(*playback);
  const int exitCode = host::sdl::RunInWindow([&pc, reading = reading]() mutable {
    for (;;) {
      platform::PowerOn(pc);
      try {
        shell::RunMagazine();
        return 0;
      } catch (const platform::ProgramHalt& halt) {
        return halt.exitCode;
      } catch (const host::sdl::IssueDropped& dropped) {
        ReadDroppedIssue(dropped.issue, reading);
      }
    }
  });
  host::sdl::CloseWindow();
  if (const auto failure = host::StopRecording())
    std::fprintf(stderr, "quintaro: %s\n", failure->c_str());
  if (exitCode != platform::kCtrlBreakExitCode) EchoTextScreen();
  return exitCode;
}
