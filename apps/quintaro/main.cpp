// quintaro: the reader of the issue in ISSUE_DIR (default: the current folder),
// in a window. See quintaro.6 and docs/window.md.
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "apps/quintaro/icon.h"
#include "host/sdl/cp437_text.h"
#include "host/sdl/sdl_host.h"
#include "input/mouse.h"
#include "platform/console.h"
#include "platform/memory.h"
#include "platform/pc.h"
#include "platform/program.h"
#include "shell/magazine.h"

namespace {

constexpr int kExitUsage = 2;
constexpr int kExitNoWindow = 2;
constexpr int kIconSize = 64;

struct Options {
  host::sdl::WindowSettings window;
  bool mousePresent = true;
  std::filesystem::path issue = ".";
};

int Usage(std::FILE* to, int exitCode) {
  std::fputs(
      "usage: quintaro [--integer-scale] [--fullscreen] [--no-mouse] [--verbose] [ISSUE_DIR]\n"
      "Reads the issue in ISSUE_DIR (default: the current folder) in a window.\n"
      "Alt+Enter or F11: fullscreen. Ctrl+F5: screenshot. Closing the window ends the reader.\n",
      to);
  return exitCode;
}

bool ParseOptions(int argc, char** argv, Options& options) {
  bool issueGiven = false;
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
    } else if (!arg.starts_with("-") && !issueGiven) {
      options.issue = arg;
      issueGiven = true;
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
  std::string text;
  std::size_t written = 0;
  for (int row = 0; row < platform::kTextRows; ++row) {
    std::string line;
    std::size_t end = 0;
    for (int column = 0; column < platform::kTextColumns; ++column) {
      const auto offset = static_cast<std::uint16_t>((row * platform::kTextColumns + column) * 2);
      const std::uint8_t code = platform::Byte(platform::kTextSegment, offset);
      line += host::sdl::Cp437Character(code == 0 ? ' ' : code);
      if (code != 0 && code != ' ') end = line.size();
    }
    text.append(line, 0, end).append("\n");
    if (end != 0) written = text.size();
  }
  std::fwrite(text.data(), 1, written, stdout);
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (argc == 2 && (std::string_view(argv[1]) == "--help" || std::string_view(argv[1]) == "-h")) {
    return Usage(stdout, 0);
  }
  if (!ParseOptions(argc, argv, options)) return Usage(stderr, kExitUsage);

  std::error_code error;
  std::filesystem::current_path(options.issue, error);
  if (error) {
    std::fprintf(stderr, "quintaro: cannot enter %s: %s\n", options.issue.c_str(),
                 error.message().c_str());
    return kExitUsage;
  }

  options.window.pointerSpanX = input::kPointerMaxX;
  options.window.pointerSpanY = input::kPointerMaxY;
  options.window.icon = quintaro::DrawIcon(kIconSize);
  if (const auto failure = host::sdl::OpenWindow(options.window)) {
    std::fprintf(stderr, "quintaro: %s; try quintaro-headless\n", failure->c_str());
    return kExitNoWindow;
  }

  platform::PcSettings pc;
  pc.mousePresent = options.mousePresent;
  pc.lockStates = host::sdl::HostLockStates();
  platform::PowerOn(pc);
  int exitCode = 0;
  try {
    shell::RunMagazine();
  } catch (const platform::ProgramHalt& halt) {
    exitCode = halt.exitCode;
  }
  host::sdl::CloseWindow();
  if (exitCode != platform::kCtrlBreakExitCode) EchoTextScreen();
  return exitCode;
}
