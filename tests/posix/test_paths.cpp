#include "test_support.h"

namespace testsupport {

// POSIX names are the bytes of the text.
std::filesystem::path nativeName(const std::string& path) { return std::filesystem::path(path); }

}  // namespace testsupport
