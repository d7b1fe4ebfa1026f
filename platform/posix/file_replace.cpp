#include "platform/file_replace.h"

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <ctime>

#include <fcntl.h>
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

enum class InPlace { NotOpened, Failed, Written };

// The fallback where a replace cannot be made: the target rewritten where it is.
InPlace writeInPlace(const std::string& target, const std::string& text) {
    const int fd = openRegular(target, O_WRONLY);
    if (fd < 0) return InPlace::NotOpened;
    bool ok = ::ftruncate(fd, 0) == 0;
    ok = ok && writeAll(fd, text);
    ok = ok && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    return ok ? InPlace::Written : InPlace::Failed;
}

bool folderRefuses(int error) { return error == EACCES || error == EPERM; }
bool renameRefused(int error) { return error == EBUSY || error == EXDEV || error == EPERM || error == EACCES; }

}  // namespace

ReplaceResult replaceFile(const std::string& native, const std::string& text) {
    if (native.empty() || native.back() == '/') return ReplaceResult::NotCreated;
    const std::string target = followLinks(native);
    // One status query serves all: a folder is not replaced, and an existing
    // file's mode, owner and group are kept.
    struct stat st {};
    const bool exists = ::stat(target.c_str(), &st) == 0;
    if (exists && S_ISDIR(st.st_mode)) return ReplaceResult::NotCreated;
    const bool regular = exists && S_ISREG(st.st_mode);

    const std::string folder = parentFolder(target);
    std::string temp;
    const int fd = createTemporary(folder, baseName(target), temp);
    if (fd < 0) {
        const int error = errno;
        if (error == ENOENT) return ReplaceResult::Missing;
        if (regular && folderRefuses(error)) {
            const InPlace written = writeInPlace(target, text);
            if (written == InPlace::Written) return ReplaceResult::Replaced;
            return written == InPlace::Failed ? ReplaceResult::Failed : ReplaceResult::NotCreated;
        }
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
        ::unlink(temp.c_str());
        if (regular && renameRefused(error) && writeInPlace(target, text) == InPlace::Written) {
            return ReplaceResult::Replaced;
        }
        return ReplaceResult::Failed;
    }
    syncFolder(folder);
    return ReplaceResult::Replaced;
}

}  // namespace paramtrans
