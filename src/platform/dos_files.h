// The file layer: DOS files as the program's run-time library used them.
//
// Names: only the first 79 characters count. A bare name (no drive, no "\") is
// looked up in the host's current directory without regard to case, since issues
// copied from DOS media often come in lower case. The emulated current drive and
// directory are C:\QUINTARO (dos_names.h); a name with a directory is resolved
// below the host's current directory, one component at a time, also without
// regard to case.
//
// Errors: every operation leaves a code in one program-wide slot, 0 for success:
// DOS's (2 file not found, 3 path not found, 4 too many open files, 5 access
// denied, 6 invalid handle) or the library's own (100 disk read error, 103 file
// not open, 106 invalid numeric format, 160 device write fault). The caller
// either fetches it with IoResult, which clears it, or tests it at once with
// IoCheck, which ends the program on any code but 0. While a code is pending,
// every further file operation does nothing.
#pragma once

#include <cstdint>
#include <cstdio>
#include <span>
#include <string_view>

#include "platform/bounded_string.h"
#include "platform/dos_errors.h"
#include "platform/dos_names.h"

namespace platform {

inline constexpr int kMaxOpenFiles =
    15;  // FILES= of the emulated CONFIG.SYS, less the five standard handles
inline constexpr std::uint16_t kFirstFileHandle = 5;  // 0 to 4 are the standard devices

// The program-wide open mode for byte files: 2 (read and write) at start-up.
// The file layer has no write operation, so every mode opens the host file for
// reading; the mode is kept because the program sets it and reads it back.
inline constexpr std::uint8_t kOpenModeReadWrite = 0x02;
inline constexpr std::uint8_t kOpenModeReadDenyNone = 0x40;
std::uint8_t& FileMode();

// Cold start: no code pending, FileMode 2, and every file the program left
// open is closed, so that all kMaxOpenFiles handles are free again.
void ResetFileLayer();

// Fetches the pending error code and clears it.
std::uint16_t IoResult();
// Ends the program with the run-time error report if a code is pending;
// `file`, the file being read, goes into the stop report.
void IoCheck(std::string_view place, std::string_view file = {});
// Leaves an error code pending (devices other than files use the same slot).
void SetIoError(std::uint16_t code);
// Whether a code is pending, without fetching it: devices other than files obey
// the pending-error rule too.
bool IoErrorPending();

// What a file variable holds of an open file: the DOS handle, 0 while the file
// is not open, and which opening of that handle it was. The file layer owns the
// host file behind it in its handle table; a handle that a cold start closed,
// or that has been given to another file since, is an invalid handle (6).
struct FileHandle {
  std::uint16_t number = 0;
  std::uint32_t opening = 0;
};

// A file of 1-byte records.
struct DosFile {
  FileHandle handle;
};

void OpenFile(DosFile& file, std::string_view name);  // Reset(f, 1) with FileMode
// As OpenFile, on a host file the caller opened itself: a tool's archive named
// on its command line, which no DOS name rule may turn into another file. The
// layer owns `host` from then on (it is closed at once when no handle is free).
void OpenFileOnHost(DosFile& file, std::FILE* host);
// Reads up to into.size() bytes; returns the count read (a short read is no error).
std::uint16_t BlockRead(DosFile& file, std::span<std::uint8_t> into);
void Seek(DosFile& file, std::int32_t position);
// The position, or 0 with error 100 when the host cannot tell it.
std::int32_t FilePos(DosFile& file);
// INT 21h AH=42h AL=2 with offset 0: the file's length, the position left as
// it was; 0 with error 100 when the host cannot tell it.
std::int32_t FileSize(DosFile& file);
void CloseFile(DosFile& file);

// A text file for reading, through a small buffer as the library read it.
struct TextFile {
  FileHandle handle;
  std::uint8_t buffer[128] = {};
  std::uint16_t fill = 0;
  std::uint16_t pos = 0;
};

void OpenTextFile(TextFile& file, std::string_view name);
// ReadLn into a string: every character up to the line end (CR; one LF directly
// after a CR is skipped; a lone LF is a character of the line), at most 255 kept,
// the rest of the line skipped. Ctrl-Z (26) or the physical end of the file ends
// the text.
void ReadTextLine(TextFile& file, String255& line);
// ReadLn into a 32-bit number: characters up to code 32 are skipped (line ends
// too), then the run of characters above 32 (the first 32 count) is the number:
// an optional "+" or "-", then decimal digits or "$" and hexadecimal digits. The
// rest of the line is skipped. Anything else leaves error 106; a file that ends
// before the run reads 0.
std::int32_t ReadTextNumber(TextFile& file);
// Eof(f): the next character is Ctrl-Z or there is none.
bool TextEof(TextFile& file);
void CloseTextFile(TextFile& file);

}  // namespace platform
