#include "platform/file_replace.h"

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <ctime>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/file_io.h"
#include "platform/posix/open_regular.h"

namespace paramtrans {
namespace {

std::string parentFolder(const std::string& nativePath) {
    const auto slash = nativePath.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return nativePath.substr(0, slash);
}

std::string baseName(const std::string& nativePath) {
    const auto slash = nativePath.rfind('/');
    return slash == std::string::npos ? nativePath : nativePath.substr(slash + 1);
}

// The file a chain of symbolic links ends at, so that the link itself stays a
// link and the station's shared file is the one replaced.
std::string followLinks(std::string path) {
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
        std::string target(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
        const ssize_t n = ::readlink(path.c_str(), &target[0], target.size());
        if (n <= 0 || static_cast<std::size_t>(n) >= target.size()) return path;
        target.resize(static_cast<std::size_t>(n));
        if (target[0] != '/') {
            const std::string folder = parentFolder(path);
            target = (folder == "/" ? std::string("/") : folder + "/") + target;
        }
        path = target;
    }
    return path;
}

std::uint64_t mix(std::uint64_t x) {
    x += 0x9e3779b97f4a7c15ULL;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
    return x ^ (x >> 31);
}

// A fresh ".<base>.tmp.XXXXXX" beside the target, made by an ordinary create:
// the system applies the process's mask, which is never changed to learn it.
int createTemporary(const std::string& folder, const std::string& base, std::string& temp) {
    static std::atomic<std::uint64_t> sequence{0};
    static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    const std::string prefix = (folder == "/" ? std::string("/") : folder + "/") + "." + base + ".tmp.";
    for (int attempt = 0; attempt < 100; ++attempt) {
        timespec now{};
        ::clock_gettime(CLOCK_REALTIME, &now);
        std::uint64_t bits =
            mix(static_cast<std::uint64_t>(now.tv_nsec) ^ (static_cast<std::uint64_t>(now.tv_sec) << 30) ^
                (static_cast<std::uint64_t>(::getpid()) << 40) ^ mix(sequence.fetch_add(1)));
        temp = prefix;
        for (int i = 0; i < 6; ++i, bits /= 62) temp.push_back(kLetters[bits % 62]);
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

void syncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);  // best effort: the rename is already made
    ::close(fd);
}

bool writeAllAt(int fd, const char* data, std::size_t size, off_t offset) {
    while (size > 0) {
        const ssize_t n = ::pwrite(fd, data, size, offset);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<std::size_t>(n);
        offset += n;
    }
    return true;
}

// Room for the new text past the old end, taken before any old byte changes,
// so that a full disk or a file-size limit fails here. Where the file system
// cannot reserve, the part past the old end is written and synced instead.
// On failure the file is cut back to its old length.
bool reserve(int fd, off_t oldSize, const std::string& text) {
    const off_t newSize = static_cast<off_t>(text.size());
    if (newSize <= oldSize) return true;
    int error = 0;
    while ((error = ::posix_fallocate(fd, oldSize, newSize - oldSize)) == EINTR) {}
    bool ok = error == 0;
    if (error == EOPNOTSUPP || error == ENOSYS || error == EINVAL) {
        ok = writeAllAt(fd, text.data() + oldSize, text.size() - static_cast<std::size_t>(oldSize), oldSize) &&
             ::fsync(fd) == 0;
    }
    if (!ok) (void)::ftruncate(fd, oldSize);
    return ok;
}

// What an in-place write left: the new text, the old one (nothing of the file
// changed), or possibly parts of each.
enum class InPlace { Written, Untouched, Unknown };

// The fallback where a replace cannot be made: the target, already open for
// writing, rewritten where it is. The old text is never cut before the whole
// new text is on disk; a crash in the middle may leave part of each. Writers
// that do the same take turns under an exclusive lock, and the library's own
// loads read under a shared one.
InPlace writeInPlace(int fd, const std::string& text) {
    lockOpenFile(fd, LOCK_EX);
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !reserve(fd, st.st_size, text)) return InPlace::Untouched;
    const bool ok = writeAllAt(fd, text.data(), text.size(), 0) && ::fsync(fd) == 0 &&
                    ::ftruncate(fd, static_cast<off_t>(text.size())) == 0 && ::fsync(fd) == 0;
    return ok ? InPlace::Written : InPlace::Unknown;
}

bool folderRefuses(int error) { return error == EACCES || error == EPERM; }
bool renameRefused(int error) { return error == EBUSY || error == EXDEV || error == EPERM || error == EACCES; }

// Only a folder that is missing as named counts as missing: a dangling link in
// a folder that exists names a file elsewhere, and its GB2312 twin is another
// folder altogether.
ReplaceResult missingUnlessFolderExists(const std::string& native) {
    struct stat st {};
    return ::stat(parentFolder(native).c_str(), &st) != 0 && errno == ENOENT ? ReplaceResult::Missing
                                                                             : ReplaceResult::NotCreated;
}

// Closes the target's descriptor, if any, when the replace ends.
class OpenTarget {
public:
    explicit OpenTarget(int fd) : fd_(fd) {}
    ~OpenTarget() {
        if (fd_ >= 0) ::close(fd_);
    }
    OpenTarget(const OpenTarget&) = delete;
    OpenTarget& operator=(const OpenTarget&) = delete;
    int fd() const { return fd_; }
    // Closes it and tells whether the close succeeded.
    bool close() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

InPlace writtenInPlace(OpenTarget& target, const std::string& text) {
    InPlace written = writeInPlace(target.fd(), text);
    if (!target.close() && written == InPlace::Written) written = InPlace::Unknown;
    return written;
}

ReplaceResult resultOf(InPlace written) {
    return written == InPlace::Written ? ReplaceResult::Replaced : ReplaceResult::Failed;
}

}  // namespace

ReplaceResult replaceFile(const std::string& native, const std::string& text) {
    if (native.empty() || native.back() == '/') return ReplaceResult::NotCreated;
    const std::string target = followLinks(native);
    // One status query serves all: only a regular file is replaced (a device
    // or a FIFO behind a link stays as it is), and its mode, owner and group
    // are kept.
    struct stat st {};
    const bool exists = ::stat(target.c_str(), &st) == 0;
    if (exists && !S_ISREG(st.st_mode)) return ReplaceResult::NotCreated;
    // A file that may not be written (its own permission, another user's, an
    // immutable one) is not replaced either, although its folder would allow
    // the rename. Opened without truncating; the in-place write uses it.
    const int writable = exists ? openRegular(target, O_WRONLY) : -1;
    if (exists && writable < 0 && errno != ENOENT) return ReplaceResult::NotCreated;
    OpenTarget open(writable);

    const std::string folder = parentFolder(target);
    std::string temp;
    const int fd = createTemporary(folder, baseName(target), temp);
    if (fd < 0) {
        const int error = errno;
        if (error == ENOENT) return missingUnlessFolderExists(native);
        if (open.fd() >= 0 && folderRefuses(error)) return resultOf(writtenInPlace(open, text));
        return ReplaceResult::NotCreated;
    }

    bool ok = writeAll(fd, text);
    if (exists) {
        // Owner first: a change of owner may clear mode bits.
        if (::fchown(fd, st.st_uid, st.st_gid) != 0) (void)::fchown(fd, static_cast<uid_t>(-1), st.st_gid);
        ok = ok && ::fchmod(fd, st.st_mode & 07777) == 0;
    }
    ok = ok && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    if (!ok) {
        ::unlink(temp.c_str());
        return ReplaceResult::Failed;
    }
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        const int error = errno;
        const InPlace written =
            open.fd() >= 0 && renameRefused(error) ? writtenInPlace(open, text) : InPlace::Untouched;
        // The temporary file goes only once the target holds the new text or
        // is known to hold the old one; otherwise it keeps the one whole text.
        if (written != InPlace::Unknown) ::unlink(temp.c_str());
        return resultOf(written);
    }
    syncFolder(folder);
    return ReplaceResult::Replaced;
}

}  // namespace paramtrans
