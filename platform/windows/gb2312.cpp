#include "platform/gb2312.h"

#include <windows.h>

#include "platform/windows/wide_text.h"

namespace paramtrans {
namespace {

// GB2312's own code page where it is installed; otherwise GBK (936), which
// reads GB2312's characters the same way but also gives characters of its own
// (small Roman numerals, vertical forms, private use) cells GB2312 leaves
// empty. Only the cells GB2312 assigns are taken from either.
UINT gb2312CodePage() {
    static const UINT cp = ::IsValidCodePage(20936) ? 20936 : 936;
    return cp;
}

// GB2312's assigned cells, as rows and cells counted from 1 (byte - 0xA0): 682
// symbols in rows 1 to 9, 3755 characters of level 1 in rows 16 to 55 and
// 3008 of level 2 in rows 56 to 87.
struct CellRange {
    int firstRow, lastRow, firstCell, lastCell;
};

constexpr CellRange kAssignedCells[] = {
    {1, 1, 1, 94},  {2, 2, 17, 66}, {2, 2, 69, 78},  {2, 2, 81, 92},  {3, 3, 1, 94},   {4, 4, 1, 83},
    {5, 5, 1, 86},  {6, 6, 1, 24},  {6, 6, 33, 56},  {7, 7, 1, 33},   {7, 7, 49, 81},  {8, 8, 1, 26},
    {8, 8, 37, 73}, {9, 9, 4, 79},  {16, 54, 1, 94}, {55, 55, 1, 89}, {56, 87, 1, 94},
};

bool inDoubleByteArea(unsigned char lead, unsigned char trail) {
    return lead >= 0xA1 && lead <= 0xF7 && trail >= 0xA1 && trail <= 0xFE;
}

bool isGb2312Cell(unsigned char lead, unsigned char trail) {
    if (!inDoubleByteArea(lead, trail)) return false;
    const int row = lead - 0xA0;
    const int cell = trail - 0xA0;
    for (const CellRange& r : kAssignedCells) {
        if (row >= r.firstRow && row <= r.lastRow && cell >= r.firstCell && cell <= r.lastCell) return true;
    }
    return false;
}

// One UTF-16 character (one or two units) in GB2312; empty when GB2312 lacks it.
std::string encodeOne(const wchar_t* unit, int count) {
    char out[8];
    BOOL usedDefault = FALSE;
    const int n = ::WideCharToMultiByte(gb2312CodePage(), WC_NO_BEST_FIT_CHARS, unit, count, out, sizeof out, nullptr,
                                        &usedDefault);
    if (n <= 0 || usedDefault) return std::string();
    if (n == 1 && static_cast<unsigned char>(out[0]) < 0x80) return std::string(out, 1);
    if (n == 2 && isGb2312Cell(static_cast<unsigned char>(out[0]), static_cast<unsigned char>(out[1]))) {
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
    // Only under the ANSI code page of a Chinese station do GB2312 bytes name
    // the same file; under another (1252) they read as other characters.
    if (::GetACP() != 936) return false;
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
        if (p[1] != 0 && inDoubleByteArea(p[0], p[1])) {
            wchar_t unit[2];
            const int n = !isGb2312Cell(p[0], p[1])
                              ? 0
                              : ::MultiByteToWideChar(gb2312CodePage(), MB_ERR_INVALID_CHARS,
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
