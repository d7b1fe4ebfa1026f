#include "platform/file_read.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/posix/open_regular.h"

namespace paramtrans {

ReadResult readRegularFile(const std::string& nativePath, std::uint64_t maxBytes, std::string& text) {
    const int fd = openRegular(nativePath, O_RDONLY);
    if (fd < 0) return errno == ENOENT ? ReadResult::Missing : ReadResult::Failed;
    // An in-place save of the same file holds the exclusive lock until its
    // whole text is written: the read never sees half of it.
    lockOpenFile(fd, LOCK_SH);
    struct stat st {};
    ReadResult result = ReadResult::Read;
    if (::fstat(fd, &st) != 0) {
        result = ReadResult::Failed;
    } else if (static_cast<std::uint64_t>(st.st_size) > maxBytes) {
        result = ReadResult::TooLarge;
    } else {
        // The size is a hint only: the file may change while it is read.
        std::string out;
        out.resize(static_cast<std::size_t>(st.st_size) + 1);
        std::size_t used = 0;
        for (;;) {
            if (used == out.size()) {
                if (used > maxBytes) {
                    result = ReadResult::TooLarge;
                    break;
                }
                out.resize(used + (used < 65536 ? 65536 : used));
            }
            const ssize_t n = ::read(fd, &out[used], out.size() - used);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                result = ReadResult::Failed;
                break;
            }
            if (n == 0) break;
            used += static_cast<std::size_t>(n);
        }
        if (result == ReadResult::Read && used > maxBytes) result = ReadResult::TooLarge;
        if (result == ReadResult::Read) {
            out.resize(used);
            text.swap(out);
        }
    }
    ::close(fd);
    return result;
}

}  // namespace paramtrans
