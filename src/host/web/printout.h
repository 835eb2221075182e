// The printer in a page: the bytes of a printout gathered until the printer has
// been quiet as long as the window host waits (two seconds), then handed to the
// page whole, as the bytes sent (.prn) and as UTF-8 text (.txt).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace host::web {

struct FinishedPrintout {
  std::vector<std::uint8_t> bytes;
  std::string text;
};

class Printout {
 public:
  void Write(std::span<const std::uint8_t> bytes, std::uint64_t nowMicros);
  bool InProgress() const { return started_; }
  // The printout, when the printer has been quiet long enough (or at once with
  // `force`); the next bytes start a new one.
  std::optional<FinishedPrintout> TakeIfQuiet(std::uint64_t nowMicros, bool force = false);
  // When the printout in progress ends if nothing more comes.
  std::optional<std::uint64_t> Deadline() const;

 private:
  std::vector<std::uint8_t> bytes_;
  bool started_ = false;
  std::uint64_t lastWrite_ = 0;
};

}  // namespace host::web
