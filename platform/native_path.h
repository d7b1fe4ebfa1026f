// The library names files the way the station's platform does: separators are
// runs of backslashes. Every file-system access goes through toNativePath.
#pragma once

#include <string>

namespace paramtrans {

// The path as this platform's file calls take it. POSIX: each run of
// backslashes becomes one '/', every other byte stays. Windows: each run of
// backslashes and slashes becomes one backslash, and a leading run of two or
// more stays two (a UNC name, a "\\?\" or "\\.\" prefix); every other byte,
// the second byte of an ANSI double-byte character among them, stays.
std::string toNativePath(const std::string& path);

}  // namespace paramtrans
