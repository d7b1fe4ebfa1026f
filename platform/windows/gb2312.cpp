#include "platform/gb2312.h"

#include <windows.h>

#include "platform/windows/wide_text.h"

namespace paramtrans {
namespace {

// GB2312's own code page where it is installed; otherwise GBK (936), which
// agrees with it on GB2312's characters. Only GB2312's double-byte area
// (lead 0xA1-0xF7, trail 0xA1-0xFE) is taken from GBK, so both give the same bytes.
UINT gb2312CodePage() {
    static const UINT cp = ::IsValidCodePage(20936) ? 20936 : 936;
    return cp;
}

bool inGb2312Area(unsigned char lead, unsigned char trail) {
    return lead >= 0xA1 && lead <= 0xF7 && trail >= 0xA1 && trail <= 0xFE;
}

// One UTF-16 character (one or two units) in GB2312; empty when GB2312 lacks it.
std::string encodeOne(const wchar_t* unit, int count) {
    char out[8];
    BOOL usedDefault = FALSE;
    const int n = ::WideCharToMultiByte(gb2312CodePage(), WC_NO_BEST_FIT_CHARS, unit, count, out, sizeof out, nullptr,
                                        &usedDefault);
    if (n <= 0 || usedDefault) return std::string();
    if (n == 1 && static_cast<unsigned char>(out[0]) < 0x80) return std::string(out, 1);
    if (n == 2 && inGb2312Area(static_cast<unsigned char>(out[0]), static_cast<unsigned char>(out[1]))) {
        return std::string(out, 2);
    }
    return std::string();
}

// Each character in GB2312; one GB2312 lacks is dropped, or ends the
// conversion with false when `dropMissing` is not set.
bool encode(const std::wstring& wide, std::string& out, bool dropMissing) {
    out.reserve(wide.size() * 2);
    for (std::size_t i = 0; i < wide.size();) {
        const bool pair = IS_HIGH_SURROGATE(wide[i]) && i + 1 < wide.size() && IS_LOW_SURROGATE(wide[i + 1]);
        const int count = pair ? 2 : 1;
        // U+FFFD stands for invalid UTF-8, which GB2312 cannot hold either.
        const std::string bytes = wide[i] == 0xFFFD ? std::string() : encodeOne(&wide[i], count);
        if (bytes.empty() && !dropMissing) return false;
        out += bytes;
        i += static_cast<std::size_t>(count);
    }
    return true;
}

std::string toUtf8(const std::wstring& wide) {
    if (wide.empty()) return std::string();
    const int size = static_cast<int>(wide.size());
    const int n = ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
    if (n <= 0) return std::string();
    std::string out(static_cast<std::size_t>(n), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, &out[0], n, nullptr, nullptr);
    return out;
}

}  // namespace

std::string utf8ToGb2312(const char* text) {
    std::string out;
    encode(toWide(text, CP_UTF8), out, true);
    return out;
}

bool utf8ToGb2312Exactly(const char* text, std::string& out) {
    const std::string utf8(text);
    if (utf8.empty()) {
        out.clear();
        return true;
    }
    // Invalid UTF-8 is refused here rather than turned into U+FFFD.
    const int size = static_cast<int>(utf8.size());
    const int n = ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size, nullptr, 0);
    if (n <= 0) return false;
    std::wstring wide(static_cast<std::size_t>(n), L'\0');
    ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size, &wide[0], n);
    std::string converted;
    if (!encode(wide, converted, false)) return false;
    out.swap(converted);
    return true;
}

std::string gb2312ToUtf8(const char* text) {
    std::wstring wide;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p != 0;) {
        if (*p < 0x80) {
            wide.push_back(static_cast<wchar_t>(*p++));
            continue;
        }
        if (p[1] != 0 && inGb2312Area(p[0], p[1])) {
            wchar_t unit[2];
            const int n = ::MultiByteToWideChar(gb2312CodePage(), MB_ERR_INVALID_CHARS,
                                                reinterpret_cast<const char*>(p), 2, unit, 2);
            if (n > 0) wide.append(unit, static_cast<std::size_t>(n));
            p += 2;
            continue;
        }
        ++p;  // not a GB2312 character: dropped
    }
    return toUtf8(wide);
}

}  // namespace paramtrans
