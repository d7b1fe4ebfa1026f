#include "platform/file_read.h"

#include <windows.h>

#include "platform/windows/handle_io.h"

#include "platform/windows/replace_calls.h"
#include "platform/windows/wide_text.h"

namespace paramtrans {

ReadResult readRegularFile(const std::string& nativePath, std::uint64_t maxBytes, std::string& text) {
    // A folder does not open without FILE_FLAG_BACKUP_SEMANTICS; a pipe or a
    // device opens, and is refused by its type before anything is read.
    const HANDLE h = replaceCalls().createFileForRead(openName(nativePath).c_str(), GENERIC_READ,
                                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        const DWORD error = ::GetLastError();
        // ERROR_INVALID_NAME: UTF-8 bytes the ANSI code page (GBK) cannot read
        // name no file, so the GB2312 form is worth trying.
        const bool missing =
            error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND || error == ERROR_INVALID_NAME;
        return missing ? ReadResult::Missing : ReadResult::Failed;
    }
    ReadResult result = ReadResult::Failed;
    LARGE_INTEGER size{};
    const bool regular = ::GetFileType(h) == FILE_TYPE_DISK;
    // A shared lock for the whole read: a save writing the file in place holds
    // it exclusively, so a load never reads its half-written text. Where the
    // file system has no locks the file is read all the same.
    OVERLAPPED whole{};
    const bool locked = regular && ::LockFileEx(h, 0, 0, kLockedBytesLow, kLockedBytesHigh, &whole);
    if (regular && ::GetFileSizeEx(h, &size)) {
        result = static_cast<std::uint64_t>(size.QuadPart) > maxBytes ? ReadResult::TooLarge : ReadResult::Read;
    }
    if (result == ReadResult::Read) {
        // Read to the end, which may lie past the size seen: a file that grew
        // beyond the bound is refused as well.
        std::string buffer;
        buffer.reserve(static_cast<std::size_t>(size.QuadPart));
        char chunk[65536];
        for (;;) {
            DWORD n = 0;
            if (!::ReadFile(h, chunk, sizeof chunk, &n, nullptr)) {
                result = ReadResult::Failed;
                break;
            }
            if (n == 0) break;
            if (buffer.size() + n > maxBytes) {
                result = ReadResult::TooLarge;
                break;
            }
            buffer.append(chunk, n);
        }
        if (result == ReadResult::Read) text.swap(buffer);
    }
    if (locked) ::UnlockFileEx(h, 0, MAXDWORD, MAXDWORD, &whole);
    ::CloseHandle(h);
    return result;
}

}  // namespace paramtrans
