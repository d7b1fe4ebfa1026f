#include "platform/file_replace.h"

#include <atomic>
#include <random>

#include <windows.h>

#include "platform/windows/handle_io.h"
#include "platform/windows/wide_text.h"

namespace paramtrans {
namespace {

// Settings files are text: on Windows every line ends in CR LF.
std::string withCrLf(const std::string& text) {
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    for (const char c : text) {
        if (c == '\n') out.push_back('\r');
        out.push_back(c);
    }
    return out;
}

bool isSeparator(char c) { return c == '\\' || c == '/'; }

// The full form of a path: Wine's ReplaceFileW refuses relative names.
std::wstring fullPath(const std::wstring& path) {
    const DWORD n = ::GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (n == 0) return path;
    std::wstring out(n, L'\0');
    const DWORD used = ::GetFullPathNameW(path.c_str(), n, &out[0], nullptr);
    if (used == 0 || used >= n) return path;
    out.resize(used);
    return out;
}

// A symbolic link is replaced through: the file at the end of its chain is the
// target. A dangling link cannot be followed here, so the link itself is replaced.
std::wstring followLinks(const std::wstring& path) {
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) return path;
    const HANDLE h = ::CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                   OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) return path;
    std::wstring final(MAX_PATH, L'\0');
    DWORD n = ::GetFinalPathNameByHandleW(h, &final[0], static_cast<DWORD>(final.size()), VOLUME_NAME_DOS);
    if (n >= final.size()) {
        final.resize(n + 1);
        n = ::GetFinalPathNameByHandleW(h, &final[0], static_cast<DWORD>(final.size()), VOLUME_NAME_DOS);
    }
    ::CloseHandle(h);
    if (n == 0 || n >= final.size()) return path;
    final.resize(n);
    return final;
}

// A fresh file beside the target, created exclusively under a random name no
// other save (of this or another process) uses; its handle is not inherited.
HANDLE createTemporary(const std::wstring& target, std::wstring& name) {
    static std::atomic<unsigned> counter{0};
    std::random_device random;
    const std::size_t slash = target.find_last_of(L"\\/");
    const std::wstring folder = slash == std::wstring::npos ? std::wstring() : target.substr(0, slash + 1);
    const std::wstring base = slash == std::wstring::npos ? target : target.substr(slash + 1);
    for (int attempt = 0; attempt < 100; ++attempt) {
        wchar_t suffix[64];
        ::swprintf(suffix, 64, L".tmp.%08x%04x", static_cast<unsigned>(random()), counter++ & 0xffffu);
        name = folder + L"." + base + suffix;
        const HANDLE h =
            ::CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h != INVALID_HANDLE_VALUE || ::GetLastError() != ERROR_FILE_EXISTS) return h;
    }
    ::SetLastError(ERROR_FILE_EXISTS);
    return INVALID_HANDLE_VALUE;
}

bool exists(const std::wstring& path) { return ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// Puts the finished temporary file in the target's place. ReplaceFileW keeps an
// existing target's attributes and security (its owner among them); a new
// file is moved in.
bool putInPlace(const std::wstring& temp, const std::wstring& target, bool targetExisted) {
    const DWORD move = MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH;
    if (!targetExisted) return ::MoveFileExW(temp.c_str(), target.c_str(), move) != 0;
    // A target that another program holds without sharing its deletion cannot
    // be replaced; found out first, since a failed ReplaceFileW may leave files
    // of its own behind (Wine's "rf*.tmp").
    const HANDLE probe = ::CreateFileW(target.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                       nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (probe == INVALID_HANDLE_VALUE) return false;
    ::CloseHandle(probe);
    if (::ReplaceFileW(target.c_str(), temp.c_str(), nullptr, 0, nullptr, nullptr)) return true;
    // The one failure after which the target may already be gone: the new,
    // complete text is then moved in rather than lost with it.
    const DWORD error = ::GetLastError();
    if (error == ERROR_UNABLE_TO_MOVE_REPLACEMENT && !exists(target)) {
        return ::MoveFileExW(temp.c_str(), target.c_str(), move) != 0;
    }
    ::SetLastError(error);
    return false;
}

// What a refused rename (or a folder that refuses new files) still allows: the
// existing regular file truncated and written where it stands.
ReplaceResult writeInPlace(const std::wstring& target, const std::string& body, ReplaceResult openFailed) {
    const HANDLE h =
        ::CreateFileW(target.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return openFailed;
    if (::GetFileType(h) != FILE_TYPE_DISK) {
        ::CloseHandle(h);
        return openFailed;
    }
    bool ok = ::SetEndOfFile(h) != 0;  // the handle stands at 0: truncates
    ok = ok && writeToHandle(h, body);
    ok = ok && ::FlushFileBuffers(h);
    ok = ::CloseHandle(h) && ok;
    return ok ? ReplaceResult::Replaced : ReplaceResult::Failed;
}

bool refusedRename(DWORD error) {
    return error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION || error == ERROR_UNABLE_TO_REMOVE_REPLACED;
}

}  // namespace

ReplaceResult replaceFile(const std::string& nativePath, const std::string& text) {
    if (nativePath.empty() || isSeparator(nativePath.back())) return ReplaceResult::NotCreated;
    const std::wstring target = fullPath(followLinks(widePath(nativePath)));
    const DWORD attributes = ::GetFileAttributesW(target.c_str());
    const bool targetExists = attributes != INVALID_FILE_ATTRIBUTES;
    if (targetExists && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return ReplaceResult::NotCreated;
    const std::string body = withCrLf(text);

    std::wstring temp;
    const HANDLE h = createTemporary(target, temp);
    if (h == INVALID_HANDLE_VALUE) {
        const DWORD error = ::GetLastError();
        // A name the ANSI code page cannot read (UTF-8 bytes under GBK) names
        // no folder either: it is missing, so the GB2312 form may be tried.
        if (error == ERROR_PATH_NOT_FOUND || error == ERROR_INVALID_NAME) return ReplaceResult::Missing;
        if (error == ERROR_ACCESS_DENIED && targetExists) return writeInPlace(target, body, ReplaceResult::NotCreated);
        return ReplaceResult::NotCreated;
    }
    bool ok = writeToHandle(h, body);
    ok = ok && ::FlushFileBuffers(h);
    ok = ::CloseHandle(h) && ok;
    if (!ok) {
        ::DeleteFileW(temp.c_str());
        return ReplaceResult::Failed;
    }
    if (putInPlace(temp, target, targetExists)) return ReplaceResult::Replaced;
    const DWORD error = ::GetLastError();
    ::DeleteFileW(temp.c_str());
    if (targetExists && refusedRename(error)) return writeInPlace(target, body, ReplaceResult::Failed);
    return ReplaceResult::Failed;
}

}  // namespace paramtrans
