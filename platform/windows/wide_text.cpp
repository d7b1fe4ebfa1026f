/*
 * Converts narrow text to UTF-16 and builds the names files are opened under. openName chains the
 * steps: widen, make absolute, then add the prefix, which must come last because Windows no longer
 * resolves "." or ".." behind it.
 */
#include "platform/windows/wide_text.h"

#include <cwchar>

#include <windows.h>

namespace paramtrans {

std::wstring toWide(const std::string& text, unsigned codePage) {
    if (text.empty()) return std::wstring();
    const int size = static_cast<int>(text.size());
    // The first call only measures. With an explicit size no terminating null is counted, so n is
    // exactly the length of the result.
    const int n = ::MultiByteToWideChar(codePage, 0, text.data(), size, nullptr, 0);
    if (n <= 0) return std::wstring();
    std::wstring out(static_cast<std::size_t>(n), L'\0');
    ::MultiByteToWideChar(codePage, 0, text.data(), size, &out[0], n);
    return out;
}

std::wstring widePath(const std::string& nativePath) { return toWide(nativePath, CP_ACP); }

namespace {

bool startsWith(const std::wstring& text, const wchar_t* prefix) {
    return text.compare(0, std::wcslen(prefix), prefix) == 0;
}

}  // namespace

// A "\\?\" path is full already: GetFullPathNameW would take its "." and ".."
// as steps, where every open takes them as names.
std::wstring fullPath(const std::wstring& path) {
    if (startsWith(path, L"\\\\?\\")) return path;
    const DWORD n = ::GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (n == 0) return path;
    std::wstring out(n, L'\0');
    const DWORD used = ::GetFullPathNameW(path.c_str(), n, &out[0], nullptr);
    // n includes the terminating null, so a successful call returns less than n. A larger result
    // means the buffer was too small, for instance after the current folder changed between the
    // calls.
    if (used == 0 || used >= n) return path;
    out.resize(used);
    return out;
}

// The replace needs it below MAX_PATH too: the temporary file's name is 18
// characters longer than the target's.
std::wstring unparsedForm(const std::wstring& full) {
    // Tested first, because these prefixes also begin with the two backslashes of a UNC name.
    if (startsWith(full, L"\\\\?\\") || startsWith(full, L"\\\\.\\")) return full;
    // \\server\share\a becomes \\?\UNC\server\share\a.
    if (startsWith(full, L"\\\\")) return L"\\\\?\\UNC\\" + full.substr(2);
    if (full.size() >= 3 && full[1] == L':' && full[2] == L'\\') return L"\\\\?\\" + full;
    return full;
}

std::wstring openName(const std::string& nativePath) { return unparsedForm(fullPath(widePath(nativePath))); }

std::string errorText(unsigned long code) {
    char* buffer = nullptr;
    // The system allocates the buffer, hence the LocalFree once the text is copied.
    const DWORD n =
        ::FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                         nullptr, code, 0, reinterpret_cast<char*>(&buffer), 0, nullptr);
    std::string text = n > 0 && buffer != nullptr ? std::string(buffer, n) : "error " + std::to_string(code);
    if (buffer != nullptr) ::LocalFree(buffer);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.pop_back();
    return text;
}

}  // namespace paramtrans
