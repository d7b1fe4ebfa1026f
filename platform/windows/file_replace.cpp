#include "platform/file_replace.h"

#include <atomic>
#include <cstring>
#include <random>

#include <windows.h>
// After windows.h, which it needs.
#include <aclapi.h>

#include "platform/windows/handle_io.h"
#include "platform/windows/replace_calls.h"
#include "platform/windows/wide_text.h"

namespace paramtrans {

ReplaceCalls& replaceCalls() {
    static ReplaceCalls calls{::MoveFileExW, ::SetEndOfFile, ::CreateFileW};
    return calls;
}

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

// True when the folder of the path as the caller named it does not exist:
// only then may the save try the name's GB2312 form.
bool namedFolderMissing(const std::wstring& named) {
    const std::size_t slash = named.find_last_of(L"\\/");
    if (slash == std::wstring::npos) return false;  // the current folder
    std::wstring folder = fullPath(named.substr(0, slash + 1));
    // "a\" would also fail where "a" is a file, which exists.
    if (folder.size() > 1 && folder.back() == L'\\' && folder[folder.size() - 2] != L':') folder.pop_back();
    if (::GetFileAttributesW(unparsedForm(folder).c_str()) != INVALID_FILE_ATTRIBUTES) return false;
    const DWORD error = ::GetLastError();
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND || error == ERROR_INVALID_NAME;
}

// What an existing target allows before anything is written: a file the caller
// may not write (its read-only attribute counts) and anything that is not a
// regular file once its links are followed (a device, a pipe) are refused.
// A device or a pipe behind a link reports no attributes, so the open is tried
// whatever they say.
bool targetRefusesSave(const std::wstring& target, DWORD attributes) {
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0) return true;
    const HANDLE h =
        ::CreateFileW(target.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return ::GetLastError() == ERROR_ACCESS_DENIED;
    const bool regular = ::GetFileType(h) == FILE_TYPE_DISK;
    ::CloseHandle(h);
    return !regular;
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
        const HANDLE h = ::CreateFileW(name.c_str(), GENERIC_WRITE | READ_CONTROL | WRITE_DAC, 0, nullptr, CREATE_NEW,
                                       FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h != INVALID_HANDLE_VALUE || ::GetLastError() != ERROR_FILE_EXISTS) return h;
    }
    ::SetLastError(ERROR_FILE_EXISTS);
    return INVALID_HANDLE_VALUE;
}

// The attributes a rename would drop: the replacement is a new file.
constexpr DWORD kKeptAttributes = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

bool giveAttributes(HANDLE temp, DWORD targetAttributes) {
    const DWORD kept = targetAttributes & kKeptAttributes;
    if (kept == 0) return true;
    FILE_BASIC_INFO info{};  // times of 0 stay as they are
    info.FileAttributes = kept | FILE_ATTRIBUTE_ARCHIVE;
    return ::SetFileInformationByHandle(temp, FileBasicInfo, &info, sizeof info) != 0;
}

bool sameAcl(const ACL* a, const ACL* b) {
    if (a == nullptr || b == nullptr) return a == b;
    if (a->AceCount != b->AceCount) return false;
    for (WORD i = 0; i < a->AceCount; ++i) {
        void* x = nullptr;
        void* y = nullptr;
        if (!::GetAce(const_cast<ACL*>(a), i, &x) || !::GetAce(const_cast<ACL*>(b), i, &y)) return false;
        const WORD size = static_cast<const ACE_HEADER*>(x)->AceSize;
        if (size != static_cast<const ACE_HEADER*>(y)->AceSize || std::memcmp(x, y, size) != 0) return false;
    }
    return true;
}

bool daclProtected(PSECURITY_DESCRIPTOR sd) {
    SECURITY_DESCRIPTOR_CONTROL control = 0;
    DWORD revision = 0;
    return ::GetSecurityDescriptorControl(sd, &control, &revision) && (control & SE_DACL_PROTECTED) != 0;
}

// The target's DACL where it is its own: one other than the DACL the folder
// gives a new file is set on the replacement (false when that fails). Where
// the file system keeps no security (FAT) there is nothing to give. The owner
// is the caller, as for any file the caller creates.
bool giveSecurity(HANDLE temp, const std::wstring& target) {
    PACL dacl = nullptr;
    PACL tempDacl = nullptr;
    PSECURITY_DESCRIPTOR sd = nullptr;
    PSECURITY_DESCRIPTOR tempSd = nullptr;
    bool ok = true;
    if (::GetNamedSecurityInfoW(target.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, &dacl,
                                nullptr, &sd) == ERROR_SUCCESS &&
        ::GetSecurityInfo(temp, SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, &tempDacl, nullptr,
                          &tempSd) == ERROR_SUCCESS) {
        const bool isProtected = daclProtected(sd);
        if (isProtected != daclProtected(tempSd) || !sameAcl(dacl, tempDacl)) {
            const SECURITY_INFORMATION how =
                DACL_SECURITY_INFORMATION |
                (isProtected ? PROTECTED_DACL_SECURITY_INFORMATION : UNPROTECTED_DACL_SECURITY_INFORMATION);
            ok = ::SetSecurityInfo(temp, SE_FILE_OBJECT, how, nullptr, nullptr, dacl, nullptr) == ERROR_SUCCESS;
        }
    }
    if (tempSd != nullptr) ::LocalFree(tempSd);
    if (sd != nullptr) ::LocalFree(sd);
    return ok;
}

enum class Move { Done, Refused, Failed };

// A program that opens each new file for a moment (a virus scanner) holds the
// temporary file without sharing its deletion, so it cannot be renamed yet.
bool heldByAnother(const std::wstring& temp) {
    const HANDLE h = ::CreateFileW(temp.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                   nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h != INVALID_HANDLE_VALUE) {
        ::CloseHandle(h);
        return false;
    }
    return ::GetLastError() == ERROR_SHARING_VIOLATION;
}

// The temporary file renamed over the target in one step, written through, so
// that a reader finds the old file or the new one and never neither. A hold on
// the temporary file is waited out a few times within a second; a target that
// refuses the rename gives Refused.
Move moveIntoPlace(const std::wstring& temp, const std::wstring& target) {
    const DWORD flags = MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH;
    const DWORD waitsMs[] = {25, 50, 100, 200, 400};
    for (std::size_t attempt = 0;; ++attempt) {
        if (replaceCalls().moveFileEx(temp.c_str(), target.c_str(), flags)) return Move::Done;
        const DWORD error = ::GetLastError();
        if (error != ERROR_ACCESS_DENIED && error != ERROR_SHARING_VIOLATION) return Move::Failed;
        if (!heldByAnother(temp)) return Move::Refused;
        if (attempt == sizeof waitsMs / sizeof waitsMs[0]) return Move::Failed;
        ::Sleep(waitsMs[attempt]);
    }
}

bool setLength(HANDLE h, std::uint64_t length) {
    LARGE_INTEGER at{};
    at.QuadPart = static_cast<LONGLONG>(length);
    return ::SetFilePointerEx(h, at, nullptr, FILE_BEGIN) && replaceCalls().setEndOfFile(h);
}

// Untouched: the target still holds its old text; Unknown: it may hold parts
// of both.
enum class InPlace { Written, Untouched, Unknown };

// What a refused rename (or a folder that refuses new files) still allows: the
// existing regular file written where it stands, under an exclusive lock that
// the library's loads wait for. The file is first extended to the longer of
// the two texts, so a full disk fails before any old byte changes; it is cut
// to the new length only once the whole new text is on disk.
InPlace writeInPlace(const std::wstring& target, const std::string& body) {
    const HANDLE h =
        ::CreateFileW(target.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return InPlace::Untouched;
    OVERLAPPED whole{};
    LARGE_INTEGER old{};
    if (::GetFileType(h) != FILE_TYPE_DISK ||
        !::LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK, 0, kLockedBytesLow, kLockedBytesHigh, &whole)) {
        ::CloseHandle(h);
        return InPlace::Untouched;
    }
    InPlace result = InPlace::Untouched;
    const std::uint64_t length = body.size();
    if (::GetFileSizeEx(h, &old) && (length <= static_cast<std::uint64_t>(old.QuadPart) || setLength(h, length))) {
        result = InPlace::Unknown;
        LARGE_INTEGER start{};
        if (::SetFilePointerEx(h, start, nullptr, FILE_BEGIN) && writeToHandle(h, body) && ::FlushFileBuffers(h) &&
            setLength(h, length) && ::FlushFileBuffers(h)) {
            result = InPlace::Written;
        }
    }
    ::UnlockFileEx(h, 0, kLockedBytesLow, kLockedBytesHigh, &whole);
    if (!::CloseHandle(h) && result == InPlace::Written) result = InPlace::Unknown;
    return result;
}

ReplaceResult inPlaceResult(InPlace written, ReplaceResult untouched) {
    if (written == InPlace::Written) return ReplaceResult::Replaced;
    return written == InPlace::Untouched ? untouched : ReplaceResult::Failed;
}

}  // namespace

ReplaceResult replaceFile(const std::string& nativePath, const std::string& text) {
    if (nativePath.empty() || isSeparator(nativePath.back())) return ReplaceResult::NotCreated;
    const std::wstring named = widePath(nativePath);
    const std::wstring target = unparsedForm(fullPath(followLinks(openName(nativePath))));
    const DWORD attributes = ::GetFileAttributesW(target.c_str());
    const bool targetExists = attributes != INVALID_FILE_ATTRIBUTES;
    if (targetExists && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return ReplaceResult::NotCreated;
    if (targetRefusesSave(target, attributes)) return ReplaceResult::NotCreated;
    const std::string body = withCrLf(text);

    std::wstring temp;
    const HANDLE h = createTemporary(target, temp);
    if (h == INVALID_HANDLE_VALUE) {
        const DWORD error = ::GetLastError();
        if (error == ERROR_ACCESS_DENIED && targetExists) {
            return inPlaceResult(writeInPlace(target, body), ReplaceResult::NotCreated);
        }
        // ERROR_INVALID_NAME: a name no folder can have, such as UTF-8 bytes
        // the ANSI code page (GBK) cannot read, so none exists as named.
        const bool missing =
            error == ERROR_INVALID_NAME ||
            ((error == ERROR_PATH_NOT_FOUND || error == ERROR_FILE_NOT_FOUND) && namedFolderMissing(named));
        return missing ? ReplaceResult::Missing : ReplaceResult::NotCreated;
    }
    bool ok = writeToHandle(h, body);
    ok = ok && (!targetExists || (giveAttributes(h, attributes) && giveSecurity(h, target)));
    ok = ok && ::FlushFileBuffers(h);
    ok = ::CloseHandle(h) && ok;
    const Move moved = ok ? moveIntoPlace(temp, target) : Move::Failed;
    if (moved == Move::Done) return ReplaceResult::Replaced;
    // The temporary file goes only once the target holds the new text or is
    // known to hold the old one; otherwise it keeps the only whole new text.
    const InPlace written = moved == Move::Refused && targetExists ? writeInPlace(target, body) : InPlace::Untouched;
    if (written != InPlace::Unknown) ::DeleteFileW(temp.c_str());
    return inPlaceResult(written, ReplaceResult::Failed);
}

}  // namespace paramtrans
