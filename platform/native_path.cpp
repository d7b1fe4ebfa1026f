/*
 * Turns station paths into POSIX ones and tests for folders.
 */
#include "platform/native_path.h"

#include <sys/stat.h>

namespace paramtrans {

std::string toNativePath(const std::string& path) {
    std::string out;
    out.reserve(path.size());
    for (std::size_t i = 0; i < path.size(); ++i) {
        if (path[i] != '\\') {
            out.push_back(path[i]);
            continue;
        }
        // The run's first backslash writes the slash and the loop below skips the rest, so four in
        // a row still give one.
        out.push_back('/');
        while (i + 1 < path.size() && path[i + 1] == '\\') ++i;
    }
    return out;
}

bool isDirectory(const std::string& nativePath) {
    struct stat st {};
    return ::stat(nativePath.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace paramtrans
