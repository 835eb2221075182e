#include "host/web/page_printer.h"

#include "host/web/page_bridge.h"
#include "host/web/printout.h"

namespace host::web {
namespace {

Printout Current;

}  // namespace

void Print(std::span<const std::uint8_t> bytes, std::uint64_t nowMicros) {
  HandFinishedPrintout(nowMicros);
  if (!Current.InProgress()) page::ShowStatus("printing…");
  Current.Write(bytes, nowMicros);
}

void HandFinishedPrintout(std::uint64_t nowMicros, bool force) {
  if (auto done = Current.TakeIfQuiet(nowMicros, force))
    page::HandPrintout(done->bytes, done->text);
}

std::optional<std::uint64_t> PrintoutDeadline() { return Current.Deadline(); }

}  // namespace host::web
