// The library names files the way the station's platform does: separators are
// runs of backslashes. Every file-system access goes through toNativePath.
#pragma once

#include <string>

namespace paramtrans {

// The path as this platform's file calls take it. POSIX: each run of
// backslashes becomes one '/', every other byte stays.
std::string toNativePath(const std::string& path);

}  // namespace paramtrans
