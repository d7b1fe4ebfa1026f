/*
 * Rewrites backslash-separated paths with forward slashes.
 */
#include "platform/native_path.h"

namespace paramtrans {

std::string toNativePath(const std::string& path) {
    std::string out;
    out.reserve(path.size());
    for (std::size_t i = 0; i < path.size(); ++i) {
        if (path[i] != '\\') {
            out.push_back(path[i]);
            continue;
        }
        // A run of three backslashes yields one slash; slashes already in the path are not merged.
        out.push_back('/');
        while (i + 1 < path.size() && path[i + 1] == '\\') ++i;
    }
    return out;
}

}  // namespace paramtrans
