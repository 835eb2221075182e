/*
 * Checks a file or folder dropped on the window before sending it to the PC's thread. While the
 * virtual clock runs (recording or replaying), every drop is refused. An archive must open in its
 * survey; anything else must pass IssueProblem.
 */
#include "host/sdl/drops.h"

#include <cstdio>
#include <string>

#include "host/sdl/handover.h"
#include "host/sdl/issue_folder.h"
#include "host/sdl/window.h"
#include "issue_archive/issue_archive.h"
#include "printable/printable_text.h"

namespace host::sdl {
namespace {

// A refusal goes both to stderr and to the window's status, and the current issue goes on.
void Refuse(const std::string& why) {
  std::fprintf(stderr, "quintaro: %s\n", why.c_str());
  SetWindowStatus(why);
}

}  // namespace

void TakeDrop(const char* dropped) {
  // A record holds the input of one issue's reading from its start.
  if (Settings().virtualClock) {
    Refuse("no other issue while recording or replaying");
    return;
  }
  const std::string issue = IssueOfDrop(dropped).string();
  if (issue_archive::IsArchiveFile(issue)) {
    const issue_archive::ArchiveOpening survey = issue_archive::SurveyIssueArchive(issue);
    if (!survey.opened) {
      // The survey's last message is the reason shown.
      Refuse(survey.messages.back());
      return;
    }
  } else if (const auto problem = IssueProblem(issue)) {
    // The problem text is passed through PrintableText before it is shown.
    Refuse(printable::PrintableText(*problem));
    return;
  }
  SendDroppedIssue(issue);
}

}  // namespace host::sdl
