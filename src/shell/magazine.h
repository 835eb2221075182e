// The magazine's entry point: the whole run from the text greeting to the
// hand-over to "NFO.COM", every module above the PC first back at its start-up
// state. It never returns; the program ends through
// platform::EndProgram (exit code 0 after a normal run), which an app's entry
// wrapper catches.
#pragma once

namespace shell {

[[noreturn]] void RunMagazine();

}  // namespace shell
