/*
 * Holds one handle on the log, through which the tool reads the log and also locks out other runs.
 * open() makes missing folders and falls back to append-only access when reading is denied; lock()
 * then waits for a single byte far beyond the log's content. size(), read() and identity() ask the
 * open handle, so they keep to the same file after a rename, whereas pathIdentity() opens the name
 * afresh to tell which file it leads to now. Closing the handle ends the lock too.
 */
#include "log_handle.h"

#include <system_error>

#include <windows.h>

namespace paramtrans_tool {
namespace {

std::string reason(DWORD error) { return std::system_category().message(static_cast<int>(error)); }

HANDLE asHandle(std::intptr_t h) { return reinterpret_cast<HANDLE>(h); }

bool isSeparator(char c) { return c == '\\' || c == '/'; }

// Shared as the library's log is, so that its appends and a rotation go on.
HANDLE openLog(const std::string& path, DWORD access) {
    return ::CreateFileA(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// Makes each folder of the name in turn: for a\b\x.log first a, then a\b. Of doubled separators
// only the first counts, and starting at 1 skips a leading one. A failure does not stop the loop,
// and open() reports it only if the path is still not found afterwards.
DWORD makeParentFolders(const std::string& file) {
    DWORD failure = 0;
    for (std::size_t pos = 1; pos < file.size(); ++pos) {
        if (isSeparator(file[pos]) && !isSeparator(file[pos - 1]) &&
            !::CreateDirectoryA(file.substr(0, pos).c_str(), nullptr) && ::GetLastError() != ERROR_ALREADY_EXISTS) {
            failure = ::GetLastError();
        }
    }
    return failure;
}

// Windows locks are mandatory: the tool locks one byte far past any log's end,
// so the library's appends are never refused, and past the 2^62 bytes the
// library's own file locks cover, so a call that loads the log ends.
OVERLAPPED lockPlace() {
    // The two halves make the offset 2^63 - 2, so the one byte locked still lies within the signed
    // 64-bit range of file offsets.
    OVERLAPPED place{};
    place.Offset = 0xFFFFFFFEu;
    place.OffsetHigh = 0x7FFFFFFFu;
    return place;
}

bool identityOf(HANDLE h, FileIdentity& out) {
    BY_HANDLE_FILE_INFORMATION info{};
    if (!::GetFileInformationByHandle(h, &info)) return false;
    out.device = info.dwVolumeSerialNumber;
    // The high half is widened before the shift, which would otherwise push it out of 32 bits:
    // high 1 and low 5 give 4294967301.
    out.file = (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
    return true;
}

}  // namespace

bool LogHandle::open(const std::string& path, std::string& why) {
    close();
    readable_ = true;
    DWORD folderFailure = 0;
    // Append access without general write access: what is written through this handle goes to the
    // end of the file.
    HANDLE h = openLog(path, GENERIC_READ | FILE_APPEND_DATA);
    if (h == INVALID_HANDLE_VALUE && ::GetLastError() == ERROR_PATH_NOT_FOUND) {
        folderFailure = makeParentFolders(path);
        h = openLog(path, GENERIC_READ | FILE_APPEND_DATA);
    }
    if (h == INVALID_HANDLE_VALUE && ::GetLastError() == ERROR_ACCESS_DENIED) {
        readable_ = false;
        h = openLog(path, FILE_APPEND_DATA);
    }
    if (h == INVALID_HANDLE_VALUE) {
        // Saved at once, as a later system call may overwrite the last error.
        const DWORD error = ::GetLastError();
        why = reason(error == ERROR_PATH_NOT_FOUND && folderFailure != 0 ? folderFailure : error);
        return false;
    }
    // Turns away names such as NUL that open as a device.
    if (::GetFileType(h) != FILE_TYPE_DISK) {
        ::CloseHandle(h);
        why = "it is not a file";
        return false;
    }
    handle_ = reinterpret_cast<std::intptr_t>(h);
    return true;
}

bool LogHandle::lock(std::string& why) {
    OVERLAPPED place = lockPlace();
    // Without the fail-immediately flag, and on a handle opened for synchronous use, this waits
    // until the other run lets go.
    if (::LockFileEx(asHandle(handle_), LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, &place)) return true;
    why = reason(::GetLastError());
    return false;
}

bool LogHandle::identity(FileIdentity& out) const { return identityOf(asHandle(handle_), out); }

bool LogHandle::size(std::uint64_t& out) const {
    LARGE_INTEGER n{};
    if (!::GetFileSizeEx(asHandle(handle_), &n)) return false;
    out = static_cast<std::uint64_t>(n.QuadPart);
    return true;
}

bool LogHandle::read(std::uint64_t offset, std::uint64_t count, std::string& out, std::string& why) const {
    out.clear();
    if (!readable_) {
        why = reason(ERROR_ACCESS_DENIED);
        return false;
    }
    char buffer[65536];
    while (count > 0) {
        const DWORD want = count < sizeof buffer ? static_cast<DWORD>(count) : static_cast<DWORD>(sizeof buffer);
        // The position is passed with each read, split into two halves: offset 2^32 + 10 becomes
        // OffsetHigh 1 and Offset 10.
        OVERLAPPED at{};
        at.Offset = static_cast<DWORD>(offset);
        at.OffsetHigh = static_cast<DWORD>(offset >> 32);
        DWORD n = 0;
        if (!::ReadFile(asHandle(handle_), buffer, want, &n, &at)) {
            // With a position given, reading at the end may fail with this error instead of
            // returning zero bytes; both mean a shorter out and success.
            if (::GetLastError() == ERROR_HANDLE_EOF) break;
            why = reason(::GetLastError());
            return false;
        }
        if (n == 0) break;
        out.append(buffer, n);
        offset += n;
        count -= n;
    }
    return true;
}

void LogHandle::close() {
    if (handle_ != -1) ::CloseHandle(asHandle(handle_));  // the lock goes with it
    handle_ = -1;
}

bool pathIdentity(const std::string& path, FileIdentity& out) {
    // Asks for no read or write access, just enough to query the file, so a log that may not be
    // read can still be identified. OPEN_EXISTING keeps the question from creating a file, and the
    // backup flag lets a folder be opened as well.
    const HANDLE h = ::CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                   OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    const bool known = identityOf(h, out);
    ::CloseHandle(h);
    return known;
}

}  // namespace paramtrans_tool
