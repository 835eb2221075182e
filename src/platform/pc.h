// The emulated PC: everything the program above may call.
#pragma once

#include "platform/bios_keyboard.h"
#include "platform/bounded_string.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/dos_files.h"
#include "platform/dos_names.h"
#include "platform/memory.h"
#include "platform/memory_pool.h"
#include "platform/mouse_driver.h"
#include "platform/ports.h"
#include "platform/printer.h"
#include "platform/program.h"
#include "platform/retrace.h"
#include "platform/vga_dac.h"
#include "platform/video_bios.h"

namespace platform {

struct PcSettings {
  bool mousePresent = true;
  std::uint8_t lockStates = 0;  // Scroll 10h, Num 20h, Caps 40h at power-on
  std::uint32_t poolSize = kPoolSize;
  HeldButtons heldButtons = HeldButtons::Repeat;
};

// Cold start of the whole machine: memory cleared, text mode, devices reset.
void PowerOn(const PcSettings& settings);

}  // namespace platform
