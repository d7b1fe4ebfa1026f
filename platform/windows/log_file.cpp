/*
 * Keeps a log as a C runtime descriptor over a Win32 handle. absoluteLogName ties a relative name
 * to the folder current at that moment, openLogForAppend turns the name into a descriptor or -1,
 * and the other calls work on that descriptor until closeLogFile ends it.
 */
#include "platform/log_file.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include "platform/file_io.h"
#include "platform/windows/wide_text.h"

namespace paramtrans {
namespace {

bool isSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

// Starting at 1 skips a leading separator, and the last name is never made a folder. For
// C:\logs\a\x.log it tries "C:", "C:\logs" and "C:\logs\a", parents first, since CreateDirectoryW
// makes one level only.
void makeParentFolders(const std::wstring& file) {
    for (std::size_t pos = 1; pos < file.size(); ++pos) {
        if (isSeparator(file[pos]) && !isSeparator(file[pos - 1])) {
            ::CreateDirectoryW(file.substr(0, pos).c_str(), nullptr);  // an existing folder fails harmlessly
        }
    }
}

HANDLE openForAppend(const std::wstring& name) {
    // Append-only access: every write lands at the end, whoever else appends.
    return ::CreateFileW(name.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                         nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
}

bool isAbsolute(const std::string& name) {
    if (!name.empty() && (name[0] == '\\' || name[0] == '/')) return true;
    return name.size() >= 3 && name[1] == ':' && (name[2] == '\\' || name[2] == '/');
}

}  // namespace

std::string absoluteLogName(const std::string& name) {
    if (isAbsolute(name)) return name;
    // This size counts the terminating null; the second call's result does not, so the resize
    // below trims it.
    const DWORD size = ::GetCurrentDirectoryW(0, nullptr);
    if (size == 0) return name;
    std::wstring folder(size, L'\0');
    folder.resize(::GetCurrentDirectoryW(size, &folder[0]));
    BOOL lossy = FALSE;
    // Without best fit, a character the code page lacks sets lossy instead of turning into a
    // lookalike that names another folder.
    const int n = ::WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, folder.data(), static_cast<int>(folder.size()),
                                        nullptr, 0, nullptr, &lossy);
    if (n <= 0 || lossy) return name;  // a folder the code page cannot name: stay relative
    std::string out(static_cast<std::size_t>(n), '\0');
    ::WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, folder.data(), static_cast<int>(folder.size()), &out[0], n,
                          nullptr, nullptr);
    if (out.back() != '\\') out.push_back('\\');
    return out + name;
}

int openLogForAppend(const std::string& absoluteName) {
    const std::wstring name = widePath(absoluteName);
    HANDLE h = openForAppend(name);
    if (h == INVALID_HANDLE_VALUE && ::GetLastError() == ERROR_PATH_NOT_FOUND) {
        makeParentFolders(name);
        h = openForAppend(name);
    }
    if (h == INVALID_HANDLE_VALUE) return -1;
    if (::GetFileType(h) != FILE_TYPE_DISK) {  // only a regular file is a log
        ::CloseHandle(h);
        return -1;
    }
    // On success the descriptor owns the handle and _close ends both; on failure the handle must
    // still be closed here.
    const int fd = ::_open_osfhandle(reinterpret_cast<intptr_t>(h), _O_APPEND);
    if (fd < 0) ::CloseHandle(h);
    return fd;
}

bool appendLogLine(int fd, const std::string& line) { return writeAll(fd, line); }

bool syncLogFile(int fd) {
    // No log open: a C runtime may end the process on _get_osfhandle(-1).
    if (fd < 0) return false;
    const HANDLE h = reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
    return h != INVALID_HANDLE_VALUE && ::FlushFileBuffers(h);
}

void closeLogFile(int fd) {
    if (fd >= 0) ::_close(fd);
}

}  // namespace paramtrans
