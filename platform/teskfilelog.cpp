// Our stand-in for the station's logging library: put(logFile, ...) appends one
// time-stamped line to the log file, sync() makes sure it is all on disk.
// Control characters of a message are written escaped, so that a path holding
// a line end cannot write lines of its own.
#include "paramtrans/paramtrans.h"
#include "platform/local_time.h"
#include "platform/log_file.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <mutex>
#include <string>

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

void closeLog(OpenLog& log) {
    paramtrans::closeLogFile(log.fd);
    log.fd = -1;
    log.absoluteName.clear();
}

std::string timeStamp() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t secs = system_clock::to_time_t(now);
    const auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm tm{};
    char buf[64];
    if (!paramtrans::toLocalTime(secs, tm) || std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &tm) == 0) {
        std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(secs));
    }
    char out[96];
    std::snprintf(out, sizeof out, "%s.%03d", buf, static_cast<int>(millis));
    return out;
}

// \n, \r and \t by name, other control characters (and DEL) as \xHH; every
// other byte as it is.
void appendEscaped(std::string& line, const std::string& message) {
    static const char kHex[] = "0123456789abcdef";
    for (const char c : message) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (u >= 0x20 && u != 0x7f) {
            line.push_back(c);
        } else if (c == '\n') {
            line += "\\n";
        } else if (c == '\r') {
            line += "\\r";
        } else if (c == '\t') {
            line += "\\t";
        } else {
            line += "\\x";
            line.push_back(kHex[u >> 4]);
            line.push_back(kHex[u & 0xf]);
        }
    }
}

}  // namespace

void TeskFilelog::put(const std::string& logFile, const std::string& functionName, const std::string& message) {
    try {
        std::string line = timeStamp();
        line += " [";
        line += functionName;
        line += "] ";
        appendEscaped(line, message);
        line += '\n';

        const std::string name = paramtrans::absoluteLogName(logFile);
        std::lock_guard<std::mutex> lock(logMutex());
        OpenLog& log = openLog();
        if (log.fd >= 0 && log.absoluteName != name) {
            paramtrans::syncLogFile(log.fd);  // its lines stay synced once the name moves on
            closeLog(log);
        }
        if (log.fd < 0) {
            log.fd = paramtrans::openLogForAppend(name);
            if (log.fd < 0) return;
            log.absoluteName = name;
        }
        paramtrans::appendLogLine(log.fd, line);  // a log that cannot be written is skipped
    } catch (...) {
        // Logging never fails the caller.
    }
}

void TeskFilelog::sync() {
    std::lock_guard<std::mutex> lock(logMutex());
    // Lines are written straight to the file, so nothing waits in a buffer:
    // the data sync puts them on disk, and the close lets the next line reopen.
    OpenLog& log = openLog();
    paramtrans::syncLogFile(log.fd);
    closeLog(log);
}
