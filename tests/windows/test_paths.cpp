#include "test_support.h"

#include <windows.h>

namespace testsupport {

// Narrow names are in the ANSI code page, as the library's file calls take them.
std::filesystem::path nativeName(const std::string& path) {
    if (path.empty()) return std::filesystem::path();
    const int size = static_cast<int>(path.size());
    const int n = ::MultiByteToWideChar(CP_ACP, 0, path.data(), size, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(n), L'\0');
    ::MultiByteToWideChar(CP_ACP, 0, path.data(), size, &wide[0], n);
    return std::filesystem::path(wide);
}

}  // namespace testsupport
