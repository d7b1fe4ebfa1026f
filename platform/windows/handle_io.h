// Writing to a Win32 file handle, shared by the log's file and the durable replace.
#pragma once

#include <string>

#include <windows.h>

namespace paramtrans {

// Writes the whole text, in pieces WriteFile takes; false on the first error.
bool writeToHandle(HANDLE h, const std::string& text);

}  // namespace paramtrans
