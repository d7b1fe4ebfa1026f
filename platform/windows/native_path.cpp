#include "platform/native_path.h"

namespace paramtrans {

// Windows reads a run of backslashes inside a path as one separator, and takes
// '/' as well, so the texts the library builds pass unchanged.
std::string toNativePath(const std::string& path) { return path; }

}  // namespace paramtrans
