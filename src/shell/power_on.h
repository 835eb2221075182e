// Every module above the emulated PC back to its start-up state. A reading
// starts here, so a second reading in the same process (the page's "Read the
// issue again") starts as the first did.
#pragma once

namespace shell {

void ResetModules();

}  // namespace shell
