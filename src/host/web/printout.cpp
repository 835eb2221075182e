#include "host/web/printout.h"

#include "host/common/cp437_text.h"

namespace host::web {

void Printout::Write(std::span<const std::uint8_t> bytes, std::uint64_t nowMicros) {
  bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
  started_ = true;
  lastWrite_ = nowMicros;
}

std::optional<FinishedPrintout> Printout::TakeIfQuiet(std::uint64_t nowMicros, bool force) {
  if (!started_ || (!force && nowMicros < lastWrite_ + kPrintoutQuietMicros)) {
    return std::nullopt;
  }
  FinishedPrintout done;
  done.bytes.swap(bytes_);
  AppendCp437AsUtf8(done.bytes, done.text);
  started_ = false;
  return done;
}

std::optional<std::uint64_t> Printout::Deadline() const {
  if (!started_) return std::nullopt;
  return lastWrite_ + kPrintoutQuietMicros;
}

}  // namespace host::web
