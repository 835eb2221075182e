// Screenshots the person asks the page for (the host's, not the PC's): the
// display as the program left it at this idle, without the text cursor, as
// the window's; a record names each, so that its replay writes the same frame
// under the same name.
#pragma once

namespace host::web {

void ResetScreenshots();
void TakeScreenshot();

}  // namespace host::web
