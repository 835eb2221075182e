// NFO.COM, the issue's information screen: a DOS program assembled from the
// issue's own source with nasm.
#pragma once

#include <filesystem>

namespace tools::issue {

// Runs `nasm -f bin -o output source`. Throws std::runtime_error when nasm
// is not installed, cannot be started, or reports an error.
void AssembleNfo(const std::filesystem::path& source, const std::filesystem::path& output);

}  // namespace tools::issue
