#include "platform/file_io.h"

#include <io.h>

#include "platform/windows/handle_io.h"

namespace paramtrans {

bool writeToHandle(HANDLE h, const std::string& text) {
    const char* p = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        // WriteFile takes a DWORD count, so longer texts go out in pieces of at most 1 GiB.
        const DWORD chunk = left > (1u << 30) ? (1u << 30) : static_cast<DWORD>(left);
        DWORD written = 0;
        // A successful write of zero bytes would otherwise loop forever.
        if (!::WriteFile(h, p, chunk, &written, nullptr) || written == 0) return false;
        p += written;
        left -= written;
    }
    return true;
}

// The descriptor only carries the handle: the bytes go to WriteFile untranslated.
bool writeAll(int fd, const std::string& text) {
    if (fd < 0) return false;
    const HANDLE h = reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
    return h != INVALID_HANDLE_VALUE && writeToHandle(h, text);
}

}  // namespace paramtrans
