// The whole export: the issue in the current directory written as text, HTML
// and pictures into one folder, and nothing written anywhere else.
#pragma once

#include <filesystem>

namespace edition {

enum class Format { Text, Html, Both };

inline constexpr int kExitAllExported = 0;
inline constexpr int kExitSomeUnavailable = 1;
inline constexpr int kExitCannotExport = 2;  // pack, archive or output folder

// Expects the PC powered on and the issue's folder as the current directory;
// `outDir` is absolute. Unavailable articles and failures are reported on
// standard error; the result is one of the exit codes above.
int ExportIssue(const std::filesystem::path& outDir, Format format);

}  // namespace edition
