#include "platform/file_status.h"

#include <sys/stat.h>

#include <boost/filesystem.hpp>

namespace paramtrans {

bool pathExists(const std::string& nativePath) {
    struct stat st {};
    return ::stat(nativePath.c_str(), &st) == 0;
}

bool isDirectory(const std::string& nativePath) {
    struct stat st {};
    return ::stat(nativePath.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Boost's error text is what the station's log shows for a failed query.
std::int64_t lastWriteTime(const std::string& nativePath) {
    return static_cast<std::int64_t>(boost::filesystem::last_write_time(boost::filesystem::path(nativePath)));
}

}  // namespace paramtrans
