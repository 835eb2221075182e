// quintaro-web: the reader in a web page (see docs/web.md). The page puts the
// issue's files in a folder of the in-memory file system and starts the run;
// this entry wrapper runs the program there, catches its halt and waits for the
// page to ask for the next run.
#include <unistd.h>

#include "host/web/web_host.h"
#include "input/mouse.h"
#include "platform/pc.h"
#include "platform/program.h"
#include "shell/magazine.h"
#include "shell/screen_words.h"

int main() {
  host::web::StartPage({.pointerSpanX = input::kPointerMaxX,
                        .pointerSpanY = input::kPointerMaxY,
                        .describeScreen = &shell::DescribeScreen});
  for (;;) {
    const std::string folder = host::web::WaitForIssue();
    if (chdir(folder.c_str()) != 0) continue;
    // The page cannot know the keyboard's lock states before a key is pressed:
    // the PC starts with them off, as the headless host's does, unless a
    // record played back says otherwise.
    platform::PowerOn(host::web::BeginRun({.mousePresent = true}));
    int exitCode = 0;
    bool restarted = false;
    try {
      shell::RunMagazine();
    } catch (const platform::ProgramHalt& halt) {
      exitCode = halt.exitCode;
    } catch (const host::web::RunRestart&) {
      restarted = true;
    }
    host::web::EndRun(exitCode, restarted);
  }
}
