// Writing to a Win32 file handle, shared by the log's file and the durable replace.
#pragma once

#include <string>

#include <windows.h>

namespace paramtrans {

// The bytes a load's shared lock and an in-place write's exclusive one cover:
// from offset 0, 2^62 bytes (nNumberOfBytesToLockHigh), more than any file
// holds. A lock further out, such as the tool's on its log, never meets them,
// so a call that loads the log its tool holds does not wait for it.
inline constexpr DWORD kLockedBytesLow = 0;
inline constexpr DWORD kLockedBytesHigh = 0x40000000;

// Writes the whole text, in pieces WriteFile takes; false on the first error.
bool writeToHandle(HANDLE h, const std::string& text);

}  // namespace paramtrans
