#include "archive/fatal_error.h"

#include "archive/zip_walker.h"
#include "platform/console.h"
#include "platform/program.h"
#include "platform/video_bios.h"

namespace archive {

void FatalArchiveError(std::string_view message) {
  platform::NoteDamagedFile(Walker.archiveName.view(), message);
  platform::SetVideoMode(platform::VideoMode::Text80x25);
  platform::ConsoleWriteLine();
  platform::ConsoleWriteLine(message);
  platform::ConsoleWriteLine("Returning to DOS");
  platform::ConsoleWriteLine();
  platform::EndProgram(0);
}

}  // namespace archive
