/*
 * Holds the tool's own descriptor on the log, plus a lock on the folder the log lies in that keeps
 * other runs out. open() comes first: it makes missing folders, turns away what is not a regular
 * file and works out the folder that lock() then locks. size(), read() and identity() work on the
 * open descriptor, so they keep to the same file even if the log is renamed, while pathIdentity()
 * tells which file a name leads to now. close() gives up both descriptors.
 */
#include "log_handle.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace paramtrans_tool {
namespace {

std::string reason(int error) { return std::strerror(error); }

// O_NONBLOCK keeps the open from waiting on a pipe with no other end, and O_NOCTTY keeps a
// terminal from becoming the controlling one; open() then turns both away by their type.
int openLog(const std::string& path, int access) {
    return ::open(path.c_str(), access | O_APPEND | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
}

// As the library makes them: every folder of the name in turn, an existing one
// failing harmlessly. The last other failure is the reason a log cannot be made.
int makeParentFolders(const std::string& file) {
    int failure = 0;
    // The search starts at 1 to skip a leading slash: /a/b/x.log makes /a, then /a/b, and never
    // x.log itself.
    for (std::size_t pos = file.find('/', 1); pos != std::string::npos; pos = file.find('/', pos + 1)) {
        if (::mkdir(file.substr(0, pos).c_str(), 0777) != 0 && errno != EEXIST) failure = errno;
    }
    return failure;
}

// The folder the log lies in once its links are followed, so that runs whose
// names lead to one log by different ways lock the same folder.
std::string folderOf(const std::string& path) {
    // If the name cannot be resolved, it is used as given: logs/x.log gives logs, /x.log gives /
    // and x.log gives a single dot.
    char resolved[PATH_MAX];
    const std::string file = ::realpath(path.c_str(), resolved) != nullptr ? std::string(resolved) : path;
    const std::size_t slash = file.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : file.substr(0, slash);
}

}  // namespace

bool LogHandle::open(const std::string& path, std::string& why) {
    close();
    readable_ = true;
    int folderFailure = 0;
    int fd = openLog(path, O_RDWR);
    if (fd < 0 && errno == ENOENT) {
        folderFailure = makeParentFolders(path);
        fd = openLog(path, O_RDWR);
    }
    // A log that may be written but not read still opens. read() then refuses, while lock(),
    // size() and identity() go on working.
    if (fd < 0 && errno == EACCES) {
        readable_ = false;
        fd = openLog(path, O_WRONLY);
    }
    if (fd < 0) {
        // When the folders could not be made, the open merely reports a missing name; the mkdir
        // error tells the real cause, such as a denied permission.
        why = reason(errno == ENOENT && folderFailure != 0 ? folderFailure : errno);
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        why = "it is not a file";
        return false;
    }
    handle_ = fd;
    folder_ = folderOf(path);
    return true;
}

bool LogHandle::lock(std::string& why) {
    // Needs folder_ from open(). The lock is on the folder, not the log, so it holds on when the
    // log is renamed and a new one takes its name.
    const int folder = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_NOCTTY | O_CLOEXEC);
    if (folder < 0) {
        why = reason(errno);
        return false;
    }
    // Kept before the lock is tried, so that close() frees the descriptor even when flock fails.
    folderHandle_ = folder;
    int result;
    do {
        result = ::flock(folder, LOCK_EX);
    } while (result != 0 && errno == EINTR);
    if (result != 0) why = reason(errno);
    return result == 0;
}

bool LogHandle::identity(FileIdentity& out) const {
    struct stat st {};
    if (::fstat(static_cast<int>(handle_), &st) != 0) return false;
    out.device = static_cast<std::uint64_t>(st.st_dev);
    out.file = static_cast<std::uint64_t>(st.st_ino);
    return true;
}

bool LogHandle::size(std::uint64_t& out) const {
    struct stat st {};
    if (::fstat(static_cast<int>(handle_), &st) != 0) return false;
    out = static_cast<std::uint64_t>(st.st_size);
    return true;
}

bool LogHandle::read(std::uint64_t offset, std::uint64_t count, std::string& out, std::string& why) const {
    out.clear();
    if (!readable_) {
        why = reason(EACCES);
        return false;
    }
    char buffer[65536];
    while (count > 0) {
        // Reads in pieces of at most 65536 bytes: a count of 100000 takes 65536, then 34464. pread
        // may return fewer, so both offset and count move by what came.
        const std::size_t want = count < sizeof buffer ? static_cast<std::size_t>(count) : sizeof buffer;
        const ssize_t n = ::pread(static_cast<int>(handle_), buffer, want, static_cast<off_t>(offset));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            why = reason(errno);
            return false;
        }
        // The file ends before count bytes: the result is still true, with a shorter out.
        if (n == 0) break;
        out.append(buffer, static_cast<std::size_t>(n));
        offset += static_cast<std::uint64_t>(n);
        count -= static_cast<std::uint64_t>(n);
    }
    return true;
}

void LogHandle::close() {
    if (handle_ >= 0) ::close(static_cast<int>(handle_));
    if (folderHandle_ >= 0) ::close(static_cast<int>(folderHandle_));  // the lock goes with it
    handle_ = -1;
    folderHandle_ = -1;
}

bool pathIdentity(const std::string& path, FileIdentity& out) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return false;
    out.device = static_cast<std::uint64_t>(st.st_dev);
    out.file = static_cast<std::uint64_t>(st.st_ino);
    return true;
}

}  // namespace paramtrans_tool
