#include "log_report.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <system_error>

namespace paramtrans_tool {
namespace {

namespace fs = std::filesystem;

// The log library's function name for the reload guard, whose lines other
// than these progress lines are warnings, failures or exception texts.
const char* const kGuard = "loadWithLastWriteTimeChecking";
const char* const kGuardStart = "start load ";
const char* const kGuardProgress[] = {"load success", "file is alerady loaded"};

bool startsWith(const std::string& s, const std::string& prefix) { return s.compare(0, prefix.size(), prefix) == 0; }

bool endsWith(const std::string& s, const std::string& suffix) {
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// The messages of the other functions that report something gone wrong: a file
// or a step that failed, the transform ended early, a version naming no layout.
bool reportsProblem(const std::string& message) {
    return endsWith(message, " failed!") || endsWith(message, " failed.") || endsWith(message, " faild.") ||
           startsWith(message, "Transform failed: ") || startsWith(message, "warning: ") ||
           message == "User config version is invalid.";
}

bool isGuardProgress(const std::string& message) {
    if (startsWith(message, kGuardStart)) return true;
    for (const char* progress : kGuardProgress) {
        if (message == progress) return true;
    }
    return false;
}

struct LogLine {
    std::string function;
    std::string message;
};

// "YYYY-MM-DD HH:MM:SS.mmm [function] message"; false for any other line.
bool parseLine(const std::string& line, LogLine& out) {
    const std::size_t open = line.find(" [");
    if (open == std::string::npos || open == 0) return false;
    if (line.find_first_not_of("0123456789-: .") < open) return false;
    const std::size_t close = line.find("] ", open + 2);
    if (close == std::string::npos) return false;
    out.function = line.substr(open + 2, close - open - 2);
    out.message = line.substr(close + 2);
    return true;
}

}  // namespace

std::uintmax_t logSize(const std::string& log) {
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(log, ec);
    return ec ? 0 : size;
}

std::vector<std::string> problemLines(const std::string& appended) {
    // A line without a time stamp is the rest of a message that held a line break.
    std::vector<LogLine> entries;
    std::istringstream in(appended);
    for (std::string line; std::getline(in, line);) {
        LogLine entry;
        if (parseLine(line, entry)) {
            entries.push_back(entry);
        } else if (!entries.empty()) {
            entries.back().message += "\n" + line;
        }
    }

    std::vector<std::string> out;
    std::string guardFile;
    for (const LogLine& entry : entries) {
        if (entry.function == kGuard) {
            if (startsWith(entry.message, kGuardStart))
                guardFile = entry.message.substr(std::string(kGuardStart).size());
            if (isGuardProgress(entry.message)) continue;
            out.push_back(guardFile.empty() ? entry.message : guardFile + ": " + entry.message);
        } else if (reportsProblem(entry.message)) {
            out.push_back(entry.message);
        }
    }
    return out;
}

bool reportLog(const std::string& log, std::uintmax_t sizeBefore, std::ostream& err) {
    std::error_code ec;
    const fs::file_status status = fs::status(log, ec);
    const std::uintmax_t sizeAfter = logSize(log);
    if (ec || !fs::is_regular_file(status) || sizeAfter == sizeBefore) {
        const std::string why = ec                             ? ec.message()
                                : !fs::exists(status)          ? "it is not there"
                                : !fs::is_regular_file(status) ? "it is not a file"
                                                               : "nothing could be added to it";
        err << "paramtrans: no log could be written to " << log << ": " << why << "\n";
        return false;
    }
    // A log that shrank meanwhile was started afresh: all of it is new.
    const std::uintmax_t from = sizeAfter > sizeBefore ? sizeBefore : 0;
    std::ifstream in(log, std::ios::binary);
    in.seekg(static_cast<std::streamoff>(from));
    const std::string appended((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (const std::string& message : problemLines(appended)) {
        std::istringstream lines(message);
        for (std::string line; std::getline(lines, line);) err << "paramtrans: " << line << "\n";
    }
    return true;
}

}  // namespace paramtrans_tool
