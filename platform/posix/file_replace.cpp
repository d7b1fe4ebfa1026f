#include "platform/file_replace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/file_io.h"

namespace paramtrans {
namespace {

std::string parentFolder(const std::string& nativePath) {
    const auto slash = nativePath.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return nativePath.substr(0, slash);
}

void syncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);  // best effort: the rename is already made
    ::close(fd);
}

}  // namespace

ReplaceResult replaceFile(const std::string& native, const std::string& text) {
    if (native.empty() || native.back() == '/') return ReplaceResult::NotCreated;
    // One status query serves both: a folder is not replaced, and an existing
    // file's mode is kept.
    struct stat st {};
    const bool exists = ::stat(native.c_str(), &st) == 0;
    if (exists && S_ISDIR(st.st_mode)) return ReplaceResult::NotCreated;

    const std::string folder = parentFolder(native);
    const std::string base = native.substr(native.rfind('/') == std::string::npos ? 0 : native.rfind('/') + 1);
    std::string temp = (folder == "/" ? std::string("/") : folder + "/") + "." + base + ".tmp.XXXXXX";
    const int fd = ::mkostemp(&temp[0], O_CLOEXEC);
    if (fd < 0) return ReplaceResult::NotCreated;

    // A new file gets the mode an ordinary create would give it; an existing one keeps its own.
    mode_t mode;
    if (exists) {
        mode = st.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }

    bool ok = writeAll(fd, text);
    ok = ok && ::fchmod(fd, mode) == 0;
    ok = ok && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    ok = ok && ::rename(temp.c_str(), native.c_str()) == 0;
    if (!ok) {
        ::unlink(temp.c_str());
        return ReplaceResult::Failed;
    }
    syncFolder(folder);
    return ReplaceResult::Replaced;
}

}  // namespace paramtrans
