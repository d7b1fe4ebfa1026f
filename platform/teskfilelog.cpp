// Our stand-in for the station's logging library: put(logFile, ...) appends one
// time-stamped line to the log file, sync() makes sure it is all on disk.
#include "paramtrans/paramtrans.h"
#include "platform/file_io.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <mutex>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::mutex& logMutex() {
    static std::mutex m;
    return m;
}

// The open log, kept between lines so that a call does not reopen it per line.
// It is keyed by the absolute name, since the caller's current folder may change.
struct OpenLog {
    int fd = -1;
    std::string absoluteName;
};

OpenLog& openLog() {
    static OpenLog log;
    return log;
}

std::string absoluteName(const std::string& name) {
    if (!name.empty() && name[0] == '/') return name;
    char buf[4096];
    if (::getcwd(buf, sizeof buf) == nullptr) return name;
    std::string out(buf);
    if (out.empty() || out.back() != '/') out.push_back('/');
    return out + name;
}

void makeParentFolders(const std::string& file) {
    for (std::size_t pos = file.find('/', 1); pos != std::string::npos; pos = file.find('/', pos + 1)) {
        ::mkdir(file.substr(0, pos).c_str(), 0777);  // an existing folder fails harmlessly
    }
}

// The folders are made only when the log is not there yet, not on every open.
int openForAppend(const std::string& name) {
    const int flags = O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC;
    int fd = ::open(name.c_str(), flags, 0666);
    if (fd < 0 && errno == ENOENT) {
        makeParentFolders(name);
        fd = ::open(name.c_str(), flags, 0666);
    }
    return fd;
}

void closeLog(OpenLog& log) {
    if (log.fd >= 0) ::close(log.fd);
    log.fd = -1;
    log.absoluteName.clear();
}

std::string timeStamp() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t secs = system_clock::to_time_t(now);
    const auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm tm {};
    char buf[64];
    if (::localtime_r(&secs, &tm) == nullptr || std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &tm) == 0) {
        std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(secs));
    }
    char out[96];
    std::snprintf(out, sizeof out, "%s.%03d", buf, static_cast<int>(millis));
    return out;
}


}  // namespace

void TeskFilelog::put(const std::string& logFile, const std::string& functionName,
                      const std::string& message) {
    try {
        std::string line = timeStamp();
        line += " [";
        line += functionName;
        line += "] ";
        line += message;
        line += '\n';

        const std::string name = absoluteName(logFile);
        std::lock_guard<std::mutex> lock(logMutex());
        OpenLog& log = openLog();
        if (log.fd >= 0 && log.absoluteName != name) closeLog(log);
        if (log.fd < 0) {
            log.fd = openForAppend(name);
            if (log.fd < 0) return;
            log.absoluteName = name;
        }
        // One write per line: appends of whole lines from several processes never interleave.
        paramtrans::writeAll(log.fd, line);  // a log that cannot be written is skipped
    } catch (...) {
        // Logging never fails the caller.
    }
}

void TeskFilelog::sync() {
    std::lock_guard<std::mutex> lock(logMutex());
    closeLog(openLog());
}
