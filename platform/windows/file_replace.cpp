#include "platform/file_replace.h"

#include <atomic>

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

// A fresh file beside the target, created exclusively under a name no other
// save (of this or another process) uses.
HANDLE createTemporary(const std::wstring& target, std::wstring& name) {
    static std::atomic<unsigned> counter {0};
    const std::size_t slash = target.find_last_of(L"\\/");
    const std::wstring folder = slash == std::wstring::npos ? std::wstring() : target.substr(0, slash + 1);
    const std::wstring base = slash == std::wstring::npos ? target : target.substr(slash + 1);
    for (int attempt = 0; attempt < 100; ++attempt) {
        wchar_t suffix[64];
        ::swprintf(suffix, 64, L".tmp.%lx.%x.%llx", ::GetCurrentProcessId(), counter++, ::GetTickCount64());
        name = folder + L"." + base + suffix;
        const HANDLE h = ::CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                                       nullptr);
        if (h != INVALID_HANDLE_VALUE || ::GetLastError() != ERROR_FILE_EXISTS) return h;
    }
    return INVALID_HANDLE_VALUE;
}

bool exists(const std::wstring& path) { return ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// Puts the finished temporary file in the target's place. ReplaceFileW keeps an
// existing target's attributes and security; a new file is moved in.
bool putInPlace(const std::wstring& temp, const std::wstring& target, bool targetExisted) {
    const DWORD move = MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH;
    if (!targetExisted) return ::MoveFileExW(temp.c_str(), target.c_str(), move) != 0;
    if (::ReplaceFileW(target.c_str(), temp.c_str(), nullptr, 0, nullptr, nullptr)) return true;
    // The one failure after which the target may already be gone: the new,
    // complete text is then moved in rather than lost with it.
    if (::GetLastError() == ERROR_UNABLE_TO_MOVE_REPLACEMENT && !exists(target)) {
        return ::MoveFileExW(temp.c_str(), target.c_str(), move) != 0;
    }
    return false;
}

}  // namespace

ReplaceResult replaceFile(const std::string& nativePath, const std::string& text) {
    if (nativePath.empty() || nativePath.back() == '\\' || nativePath.back() == '/') return ReplaceResult::NotCreated;
    const std::wstring target = widePath(nativePath);
    const DWORD attributes = ::GetFileAttributesW(target.c_str());
    const bool targetExists = attributes != INVALID_FILE_ATTRIBUTES;
    if (targetExists && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return ReplaceResult::NotCreated;

    std::wstring temp;
    const HANDLE h = createTemporary(target, temp);
    if (h == INVALID_HANDLE_VALUE) return ReplaceResult::NotCreated;
    bool ok = writeToHandle(h, withCrLf(text));
    ok = ok && ::FlushFileBuffers(h);
    ok = ::CloseHandle(h) && ok;
    ok = ok && putInPlace(temp, target, targetExists);
    if (!ok) {
        ::DeleteFileW(temp.c_str());
        return ReplaceResult::Failed;
    }
    return ReplaceResult::Replaced;
}

}  // namespace paramtrans
