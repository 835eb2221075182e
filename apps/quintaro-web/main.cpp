// quintaro-web: the reader in a web page (see docs/web.md). The page puts the
// issue's files, or its archive, in a folder of the in-memory file system and
// starts the run; this entry wrapper opens the issue as every host does, runs
// the program, catches its halt and waits for the page to ask for the next run.
#include <unistd.h>

#include "host/web/web_host.h"
#include "input/mouse.h"
#include "issue_archive/issue_archive.h"
#include "platform/pc.h"
#include "platform/program.h"
#include "shell/magazine.h"
#include "shell/screen_words.h"

namespace {

// Waits for the page's next issue and opens it as every host opens one; false
// when it did not open (the page is told why). Kept out of main, the one
// function given landing pads: its strings would need them there.
[[gnu::noinline]] bool OpenNextIssue() {
  // Opened from where it lies, so that messages name an archive as the person
  // named it.
  const std::string issue = host::web::WaitForIssue();
  const std::size_t slash = issue.rfind('/');
  const std::string place = slash == 0 ? "/" : issue.substr(0, slash);
  const issue_archive::ArchiveOpening opening =
      issue_archive::OpenIssue(chdir(place.c_str()) == 0 ? issue.substr(slash + 1) : issue);
  host::web::ReportOpening(opening.opened, opening.messages);
  return opening.opened;
}

}  // namespace

int main() {
  host::web::StartPage({.pointerSpanX = input::kPointerMaxX,
                        .pointerSpanY = input::kPointerMaxY,
                        .describeScreen = &shell::DescribeScreen});
  for (;;) {
    if (!OpenNextIssue()) continue;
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
