// The file layer: DOS handles (INT 21h) as the run-time library wrapped them.
//   Reset(f, 1)    INT 21h AH=3Dh open with the program's FileMode
//   BlockRead      INT 21h AH=3Fh read; fewer bytes than asked at the end of file
//   Seek / FilePos INT 21h AH=42h move the file pointer from the start / tell it
//   Close          INT 21h AH=3Eh
//   Reset(text)    open for reading through a 128-byte buffer; ReadLn and Eof
//                  work on the buffer and refill it with AH=3Fh.
// The layer owns the open files in a handle table of its own, as DOS does: at
// most 15 open at once, and a cold start closes whatever the program left open.
// Errors go to one slot (InOutRes). While a code waits there, every operation
// returns at once without touching its file, as the library did with I/O
// checking off; IoResult fetches the code and clears it.
#include "platform/dos_files.h"

#include <algorithm>
#include <array>
#include <limits>
#include <optional>

#include "platform/host_files.h"
#include "platform/program.h"

namespace platform {
namespace {

constexpr int kEndOfText = -1;
constexpr std::uint8_t kCtrlZ = 26;
constexpr std::uint8_t kCarriageReturn = 13;
constexpr std::uint8_t kLineFeed = 10;
constexpr std::uint8_t kBlank = 32;
constexpr std::size_t kSignificantNumberLength = 32;

// A handle of the table: the file behind it, closed while the handle is free.
struct HandleSlot {
  IssueFileReader host;
  std::uint32_t opening = 0;
};

struct FileLayerState {
  std::uint16_t pendingError = 0;
  std::uint8_t fileMode = kOpenModeReadWrite;
  std::array<HandleSlot, kMaxOpenFiles> handles{};  // handle kFirstFileHandle + i
};

FileLayerState Files;

// Counts every opening since the process began, across cold starts, so that a
// file variable still holding a handle from before a cold start never matches
// the file that has that handle now.
std::uint32_t Openings = 0;

HandleSlot* SlotOf(const FileHandle& handle) {
  const std::size_t index = static_cast<std::size_t>(handle.number - kFirstFileHandle);
  if (handle.number < kFirstFileHandle || index >= Files.handles.size()) return nullptr;
  HandleSlot& slot = Files.handles[index];
  return slot.host.IsOpen() && slot.opening == handle.opening ? &slot : nullptr;
}

// The file when an operation on `handle` may go ahead: nothing pending and the
// file open; otherwise nullptr, with the error left pending.
IssueFileReader* Ready(const FileHandle& handle) {
  if (IoErrorPending()) return nullptr;
  if (handle.number == 0) {
    SetIoError(kErrorFileNotOpen);
    return nullptr;
  }
  HandleSlot* slot = SlotOf(handle);
  if (slot == nullptr) {
    SetIoError(kErrorInvalidHandle);
    return nullptr;
  }
  return &slot->host;
}

void Release(HandleSlot& slot) { slot = HandleSlot{}; }

auto FreeSlot() {
  return std::find_if(Files.handles.begin(), Files.handles.end(),
                      [](const HandleSlot& slot) { return !slot.host.IsOpen(); });
}

// The handle of a free slot (there must be one) for `host`, which the layer
// owns from now on.
void GiveSlot(FileHandle& handle, IssueFileReader host) {
  const auto slot = FreeSlot();
  *slot = HandleSlot{.host = std::move(host), .opening = ++Openings};
  handle = FileHandle{
      .number = static_cast<std::uint16_t>(kFirstFileHandle + (slot - Files.handles.begin())),
      .opening = slot->opening};
}

// INT 21h AH=3Dh: open. Opening a file that is open closes it first, as Reset
// does; a handle a cold start has closed is simply forgotten.
void OpenHost(FileHandle& handle, std::string_view name) {
  if (IoErrorPending()) return;
  if (HandleSlot* open = SlotOf(handle)) Release(*open);
  handle = FileHandle{};
  const HostFile found = FindHostFile(name);
  if (found.error != 0) return SetIoError(found.error);
  if (FreeSlot() == Files.handles.end()) return SetIoError(kErrorTooManyOpenFiles);
  std::uint16_t error = 0;
  IssueFileReader host = OpenHostFile(found, error);
  if (!host.IsOpen()) return SetIoError(error);
  GiveSlot(handle, std::move(host));
}

// INT 21h AH=3Eh: close.
void CloseHost(FileHandle& handle) {
  if (Ready(handle) == nullptr) return;
  Release(*SlotOf(handle));
  handle = FileHandle{};
}

// The next character of a text file without taking it; kEndOfText at Ctrl-Z,
// which stays in place so that every later read ends there too, and at the
// physical end.
int PeekText(TextFile& file) {
  if (file.pos == file.fill) {
    bool failed = false;
    file.fill = static_cast<std::uint16_t>(SlotOf(file.handle)->host.Read(file.buffer, failed));
    file.pos = 0;
    if (failed) SetIoError(kErrorDiskRead);
  }
  if (file.pos == file.fill || file.buffer[file.pos] == kCtrlZ) return kEndOfText;
  return file.buffer[file.pos];
}

// ReadLn's tail: the rest of the line, its CR and one LF right after the CR.
void SkipRestOfLine(TextFile& file) {
  int c;
  while ((c = PeekText(file)) != kEndOfText && c != kCarriageReturn) ++file.pos;
  if (c != kCarriageReturn) return;
  ++file.pos;
  if (PeekText(file) == kLineFeed) ++file.pos;
}

// Val for a 32-bit number: "+" or "-", then decimal digits or "$" and hex digits.
// A hex number is a 32-bit pattern, so "$FFFFFFFF" is -1; a decimal one must fit.
std::optional<std::int32_t> ParseNumber(std::string_view text) {
  const bool negative = !text.empty() && text[0] == '-';
  if (!text.empty() && (text[0] == '-' || text[0] == '+')) text.remove_prefix(1);
  const bool hex = !text.empty() && text[0] == '$';
  if (hex) text.remove_prefix(1);
  if (text.empty()) return std::nullopt;

  const std::uint64_t limit =
      hex ? 0xFFFFFFFFu
          : std::uint64_t{std::numeric_limits<std::int32_t>::max()} + (negative ? 1 : 0);
  std::uint64_t value = 0;
  for (char c : text) {
    int digit;
    if (c >= '0' && c <= '9') {
      digit = c - '0';
    } else if (hex && c >= 'A' && c <= 'F') {
      digit = c - 'A' + 10;
    } else if (hex && c >= 'a' && c <= 'f') {
      digit = c - 'a' + 10;
    } else {
      return std::nullopt;
    }
    value = value * (hex ? 16 : 10) + static_cast<std::uint64_t>(digit);
    if (value > limit) return std::nullopt;
  }
  const auto pattern = static_cast<std::uint32_t>(value);
  return static_cast<std::int32_t>(negative ? 0u - pattern : pattern);
}

}  // namespace

std::uint8_t& FileMode() { return Files.fileMode; }

void ResetFileLayer() {
  Files = FileLayerState{};  // closes every file left open
  ForgetIssueListing();
}

std::uint16_t IoResult() {
  const std::uint16_t code = Files.pendingError;
  Files.pendingError = 0;
  return code;
}

void IoCheck(std::string_view place, std::string_view file) {
  if (IoErrorPending()) RunError(IoResult(), place, file);
}

void SetIoError(std::uint16_t code) { Files.pendingError = code; }

bool IoErrorPending() { return Files.pendingError != 0; }

// The open mode only matters to DOS's sharing rules; the host file is only read.
void OpenFile(DosFile& file, std::string_view name) { OpenHost(file.handle, name); }

void OpenFileOnHost(DosFile& file, std::FILE* host) {
  IssueFileReader reader(host);  // closes the file unless a slot takes it
  if (IoErrorPending()) return;
  if (HandleSlot* open = SlotOf(file.handle)) Release(*open);
  file.handle = FileHandle{};
  if (FreeSlot() == Files.handles.end()) return SetIoError(kErrorTooManyOpenFiles);
  GiveSlot(file.handle, std::move(reader));
}

// INT 21h AH=3Fh: read.
std::uint16_t BlockRead(DosFile& file, std::span<std::uint8_t> into) {
  IssueFileReader* host = Ready(file.handle);
  if (host == nullptr) return 0;
  bool failed = false;
  const std::size_t count = host->Read(into.first(std::min<std::size_t>(into.size(), 0xFFFF)),
                                       failed);  // CX is 16 bits
  if (failed) SetIoError(kErrorDiskRead);
  return static_cast<std::uint16_t>(count);
}

// INT 21h AH=42h AL=0: the position is CX:DX, unsigned; a negative one lies far
// past the end, where DOS lets the pointer go and a read finds nothing.
void Seek(DosFile& file, std::int32_t position) {
  IssueFileReader* host = Ready(file.handle);
  if (host == nullptr) return;
  if (!host->Seek(static_cast<std::uint32_t>(position))) SetIoError(kErrorDiskRead);
}

// INT 21h AH=42h AL=1 with offset 0: where the pointer stands, as DX:AX.
std::int32_t FilePos(DosFile& file) {
  IssueFileReader* host = Ready(file.handle);
  if (host == nullptr) return 0;
  const long position = host->Tell();
  if (position < 0) {
    SetIoError(kErrorDiskRead);
    return 0;
  }
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(position));
}

std::int32_t FileSize(DosFile& file) {
  IssueFileReader* host = Ready(file.handle);
  if (host == nullptr) return 0;
  const long size = host->Size();
  if (size < 0) {
    SetIoError(kErrorDiskRead);
    return 0;
  }
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(size));
}

void CloseFile(DosFile& file) { CloseHost(file.handle); }

void OpenTextFile(TextFile& file, std::string_view name) {
  if (IoErrorPending()) return;
  OpenHost(file.handle, name);
  file.fill = 0;
  file.pos = 0;
}

void ReadTextLine(TextFile& file, String255& line) {
  line.Clear();
  if (Ready(file.handle) == nullptr) return;
  int c;
  // Append keeps the first 255 characters and drops the rest of a long line.
  while ((c = PeekText(file)) != kEndOfText && c != kCarriageReturn) {
    line.Append(static_cast<char>(c));
    ++file.pos;
  }
  SkipRestOfLine(file);
}

std::int32_t ReadTextNumber(TextFile& file) {
  if (Ready(file.handle) == nullptr) return 0;
  int c;
  while ((c = PeekText(file)) != kEndOfText && c <= kBlank) ++file.pos;
  if (c == kEndOfText) return 0;
  BoundedString<kSignificantNumberLength> run;
  while ((c = PeekText(file)) != kEndOfText && c > kBlank) {
    run.Append(static_cast<char>(c));
    ++file.pos;
  }
  SkipRestOfLine(file);
  const std::optional<std::int32_t> number = ParseNumber(run);
  if (!number) SetIoError(kErrorInvalidNumber);
  return number.value_or(0);
}

bool TextEof(TextFile& file) {
  if (Ready(file.handle) == nullptr) return true;  // so that a loop up to the end of file ends
  return PeekText(file) == kEndOfText;
}

void CloseTextFile(TextFile& file) { CloseHost(file.handle); }

}  // namespace platform
