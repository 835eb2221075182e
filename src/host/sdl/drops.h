// A file or folder dropped on the window, on the main thread: the issue it
// stands for is checked as far as it can be without the program's PC, and
// handed to the PC's thread to read next; what is no issue is said in the
// title and on stderr while the current issue goes on. Inside host/sdl only.
#pragma once

namespace host::sdl {

void TakeDrop(const char* dropped);

}  // namespace host::sdl
