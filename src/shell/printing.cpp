#include "shell/printing.h"

#include <string>

#include "platform/dos_files.h"
#include "platform/printer.h"
#include "shell/catalogue.h"
#include "shell/layout.h"

namespace shell {

namespace {

// 60 × C4h, the horizontal line of code page 437.
const std::string kRule(60, '\xC4');

// Fetching the error clears it, so a failed printing leaves nothing behind for
// the program's next file operation.
bool PrinterFailed() { return platform::IoResult() != 0; }

}  // namespace

void PrintArticle() {
  platform::PrinterWriteLine(kRule);
  if (PrinterFailed()) return;
  platform::PrinterWriteLine(std::string("  --= QUINTARO =--   Article : ") +
                             std::string(ArticleCatalogue[Catalogue.CurrentArticle].Title.view()));
  platform::PrinterWriteLine(kRule);
  platform::PrinterWriteLine("");
  for (int i = 1; i <= ArticleText.LineCount; ++i) {
    platform::PrinterWriteLine(std::string("     ") + std::string(ArticleText.Lines[i].view()));
    if (PrinterFailed()) return;
  }
  platform::PrinterWriteLine(kRule);
  PrinterFailed();
}

}  // namespace shell
