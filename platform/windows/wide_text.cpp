/*
 * Turns narrow text into UTF-16 and Win32 error codes into messages.
 */
#include "platform/windows/wide_text.h"

#include <windows.h>

namespace paramtrans {

std::wstring toWide(const std::string& text, unsigned codePage) {
    if (text.empty()) return std::wstring();
    const int size = static_cast<int>(text.size());
    // With an explicit length, n counts no terminating null, so the result needs no trimming.
    const int n = ::MultiByteToWideChar(codePage, 0, text.data(), size, nullptr, 0);
    // A failed conversion gives the same empty string as empty input.
    if (n <= 0) return std::wstring();
    std::wstring out(static_cast<std::size_t>(n), L'\0');
    ::MultiByteToWideChar(codePage, 0, text.data(), size, &out[0], n);
    return out;
}

std::wstring widePath(const std::string& nativePath) { return toWide(nativePath, CP_ACP); }

std::string errorText(unsigned long code) {
    char* buffer = nullptr;
    const DWORD n =
        ::FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                         nullptr, code, 0, reinterpret_cast<char*>(&buffer), 0, nullptr);
    // A code the system has no message for still yields text, such as "error 12345".
    std::string text = n > 0 && buffer != nullptr ? std::string(buffer, n) : "error " + std::to_string(code);
    // FormatMessageA allocated this buffer, and the caller must release it with LocalFree.
    if (buffer != nullptr) ::LocalFree(buffer);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.pop_back();
    return text;
}

}  // namespace paramtrans
