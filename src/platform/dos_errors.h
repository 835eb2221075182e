// The error numbers of DOS and of the run-time library that the file layer
// and the services leave, in one place of their own, so that the lookup of
// host files and the file layer above it both use them without including
// each other.
#pragma once

namespace platform {

inline constexpr int kErrorInvalidFunction = 1;
inline constexpr int kErrorFileNotFound = 2;
inline constexpr int kErrorPathNotFound = 3;
inline constexpr int kErrorTooManyOpenFiles = 4;
inline constexpr int kErrorAccessDenied = 5;
inline constexpr int kErrorInvalidHandle = 6;
inline constexpr int kErrorNoMemory = 8;
inline constexpr int kErrorBadBlock = 9;
inline constexpr int kErrorNoMoreFiles = 18;
inline constexpr int kErrorDiskRead = 100;
inline constexpr int kErrorFileNotOpen = 103;
inline constexpr int kErrorInvalidNumber = 106;
inline constexpr int kErrorDeviceWriteFault = 160;

}  // namespace platform
