#include "shell/greeting.h"

#include <array>
#include <string_view>

#include "graphics/display.h"
#include "input/mouse.h"
#include "platform/console.h"
#include "platform/memory_pool.h"

namespace shell {

namespace {

constexpr auto kKeyboardHelp = std::to_array<std::string_view>({
    " Consider Buying a dozen of mice, it isn't so expensive !",
    "",
    " Now, a few advices ..",
    "",
    " To select an article in the menu, slash A,B,C,D or E !",
    " To see the other pages of choices, shoot M !",
    " To read an article, hit Up, Down. To Print an article, hammer P !",
    " And wherever you are, to get back : beat Esc !!!",
    "",
    " And remember, your Keyboard is protecteted by the KPA Association !",
});

}  // namespace

std::string FreeMemoryLine(std::uint32_t bytes) {
  return "You've got " + std::to_string(bytes / 1024) + " KB Free !!!";
}

void WriteGreetingBody() {
  graphics::AllocateBuffers();
  input::DetectMouse();
  if (input::Mouse.Present) {
    platform::ConsoleWriteLine("Got a (Mickey) Mouse ! That's OK ! Let's Kick In !");
  } else {
    for (std::string_view line : kKeyboardHelp) platform::ConsoleWriteLine(line);
  }
  platform::ConsoleWriteLine();
  platform::ConsoleWriteLine("Have a nice time with this proggy !!!");
  platform::ConsoleWriteLine();
  platform::ConsoleWriteLine();
}

void WriteLoadingLines() {
  platform::ConsoleWriteLine("Just a moment ...");
  platform::ConsoleWriteLine();
  platform::ConsoleWriteLine(
      "... QUINTARO: The only Depeche Mode review : \" Enjoy the Silence \" !!! ");
  platform::ConsoleWriteLine();
  platform::ConsoleWriteLine();
  platform::ConsoleWriteLine(FreeMemoryLine(platform::MemAvail()));
}

}  // namespace shell
