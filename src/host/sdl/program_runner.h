// Running another program of the issue. A DOS program cannot run natively, so
// it runs in dosbox when that is installed; otherwise it counts as missing,
// which the program never looks at.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace host::sdl {

// The executable file `name` in the first folder of a PATH-style list that has
// one; empty when none does.
std::filesystem::path FindOnPath(std::string_view name, std::string_view pathList);

// The arguments that make dosbox run `program` and quit when it ends. dosbox
// mounts the program's folder as drive C itself; nothing is put into a command
// string, so no file name can turn into a DOS command.
std::vector<std::string> DosboxArguments(const std::filesystem::path& dosbox,
                                         const std::filesystem::path& program);

// Starts the program (no shell) and waits for it; its exit status, or -1 when
// it could not be started.
int RunAndWait(const std::vector<std::string>& arguments);

}  // namespace host::sdl
