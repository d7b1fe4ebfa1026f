// The library names files the way the station's platform does: separators are
// runs of backslashes. Every file-system access goes through toNativePath.
#pragma once

#include <string>

namespace paramtrans {

// Each run of backslashes becomes one '/'; every other byte stays.
std::string toNativePath(const std::string& path);

// True when the path names an existing folder.
bool isDirectory(const std::string& nativePath);

}  // namespace paramtrans
