// LPT1 as the program's run-time library drove it: the device opened once for
// writing in raw mode (DOS IOCTL, INT 21h AX=4401h with bit 5 set), so no byte is
// translated or held back, and every line goes out whole with its CR LF (INT 21h
// AH=40h). A write the host cannot deliver is a device write fault, 160, left in
// the file layer's slot; no critical-error prompt appears, and while the code
// waits there later writes send nothing.
#include "platform/printer.h"

#include <vector>

#include "platform/dos_files.h"
#include "platform/host_seam.h"
#include "platform/input_tap.h"

namespace platform {
namespace {

struct PrinterState {
  bool open = false;
};

PrinterState Printer;

}  // namespace

void ResetPrinter() { Printer = PrinterState{}; }

void OpenPrinter() { Printer.open = true; }

// INT 21h AH=40h: write the line and its end in one call.
void PrinterWriteLine(std::string_view text) {
  if (IoErrorPending()) return;
  if (!Printer.open) return SetIoError(kErrorFileNotOpen);
  std::vector<std::uint8_t> bytes(text.begin(), text.end());
  bytes.push_back('\r');
  bytes.push_back('\n');
  const bool delivered = host::PrinterOutput(bytes);
  TapInput({.kind = ReceivedInput::Kind::Printer, .delivered = delivered});
  if (!delivered) SetIoError(kErrorDeviceWriteFault);
}

}  // namespace platform
