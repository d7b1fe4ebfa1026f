#include "platform/file_status.h"

#include <stdexcept>

#include <windows.h>

#include "platform/windows/wide_text.h"

namespace paramtrans {
namespace {

DWORD attributes(const std::string& nativePath) { return ::GetFileAttributesW(openName(nativePath).c_str()); }

}  // namespace

bool pathExists(const std::string& nativePath) { return attributes(nativePath) != INVALID_FILE_ATTRIBUTES; }

bool isDirectory(const std::string& nativePath) {
    const DWORD a = attributes(nativePath);
    // INVALID_FILE_ATTRIBUTES has all bits set, so without the first test a missing path would
    // pass for a folder.
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

std::int64_t lastWriteTime(const std::string& nativePath) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!::GetFileAttributesExW(openName(nativePath).c_str(), GetFileExInfoStandard, &data)) {
        throw std::runtime_error("last_write_time: " + errorText(::GetLastError()) + ": \"" + nativePath + "\"");
    }
    // 100-nanosecond ticks since 1601; whole seconds since 1970, rounded down.
    const std::int64_t ticks = static_cast<std::int64_t>(
        (static_cast<std::uint64_t>(data.ftLastWriteTime.dwHighDateTime) << 32) | data.ftLastWriteTime.dwLowDateTime);
    const std::int64_t since1970 = ticks - 116444736000000000LL;
    const std::int64_t seconds = since1970 / 10000000;
    return since1970 % 10000000 < 0 ? seconds - 1 : seconds;
}

}  // namespace paramtrans
