// What the library asks of a file's status; paths are native (toNativePath).
#pragma once

#include <cstdint>
#include <string>

namespace paramtrans {

// True when something exists under the path.
bool pathExists(const std::string& nativePath);

// True when the path names an existing folder.
bool isDirectory(const std::string& nativePath);

// Last-write time in whole seconds since 1970; throws a std::exception whose
// text names the path when the status cannot be read.
std::int64_t lastWriteTime(const std::string& nativePath);

}  // namespace paramtrans
