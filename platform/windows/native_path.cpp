#include "platform/native_path.h"

#include <windows.h>

namespace paramtrans {
namespace {

bool isSeparator(char c) { return c == '\\' || c == '/'; }

}  // namespace

// One form for every open of a file: behind a "\\?\" prefix Windows parses
// nothing, so a doubled separator would reach the file system as a name of its
// own. Each run of separators becomes one backslash; a leading run of two or
// more stays two, the start of a UNC name or of a "\\?\" or "\\.\" prefix.
// The second byte of a double-byte character of the ANSI code page may be a
// backslash and is never read as a separator.
std::string toNativePath(const std::string& path) {
    std::string out;
    out.reserve(path.size());
    std::size_t i = 0;
    while (i < path.size()) {
        if (isSeparator(path[i])) {
            const std::size_t start = i;
            while (i < path.size() && isSeparator(path[i])) ++i;
            out += start == 0 && i - start >= 2 ? "\\\\" : "\\";
        } else if (::IsDBCSLeadByte(static_cast<BYTE>(path[i])) && i + 1 < path.size()) {
            out.append(path, i, 2);
            i += 2;
        } else {
            out.push_back(path[i++]);
        }
    }
    return out;
}

}  // namespace paramtrans
