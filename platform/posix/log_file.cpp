#include "platform/log_file.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/file_io.h"
#include "platform/posix/open_regular.h"

namespace paramtrans {
namespace {

void makeParentFolders(const std::string& file) {
    for (std::size_t pos = file.find('/', 1); pos != std::string::npos; pos = file.find('/', pos + 1)) {
        ::mkdir(file.substr(0, pos).c_str(), 0777);  // an existing folder fails harmlessly
    }
}

}  // namespace

std::string absoluteLogName(const std::string& name) {
    if (!name.empty() && name[0] == '/') return name;
    char buf[4096];
    if (::getcwd(buf, sizeof buf) == nullptr) return name;
    std::string out(buf);
    if (out.empty() || out.back() != '/') out.push_back('/');
    return out + name;
}

int openLogForAppend(const std::string& name) {
    // A FIFO in its place would block the open; anything but a regular file is no log.
    const int flags = O_WRONLY | O_APPEND | O_CREAT;
    int fd = openRegular(name, flags, 0666);
    if (fd < 0 && errno == ENOENT) {
        makeParentFolders(name);
        fd = openRegular(name, flags, 0666);
    }
    return fd;
}

bool appendLogLine(int fd, const std::string& line) { return writeAll(fd, line); }

bool syncLogFile(int fd) { return fd >= 0 && ::fdatasync(fd) == 0; }

void closeLogFile(int fd) {
    if (fd >= 0) ::close(fd);
}

}  // namespace paramtrans
