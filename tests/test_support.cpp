/*
 * Gives each test a private folder to work in and reads back what the tested code left there.
 * TempDir makes that folder the current one for its lifetime, so relative paths such as the log's
 * resolve inside it. The read helpers turn a file that cannot be opened into empty text and not
 * into an error, so logLines returns no lines where no log was written.
 */
#include "test_support.h"

#include <filesystem>
#include <random>
#include <stdexcept>

#include <sys/stat.h>

#include "paramtrans/paramtrans.h"
#include "platform/gb2312.h"

namespace fs = std::filesystem;

namespace testsupport {

TempDir::TempDir() {
    previousCwd_ = fs::current_path().string();
    std::random_device random;
    // create_directory returns false when the name is already taken, and the loop then draws
    // another number. Attempts 0 to 99 may try a name; after that the constructor throws.
    for (int attempt = 0; path_.empty(); ++attempt) {
        if (attempt == 100) throw std::runtime_error("no temporary folder");
        const fs::path candidate = fs::temp_directory_path() / ("paramtrans-test-" + std::to_string(random()));
        if (fs::create_directory(candidate)) path_ = candidate.string();
    }
    fs::current_path(path_);
}

TempDir::~TempDir() {
    // The log stand-in keeps its file open between lines, and Windows removes
    // no folder that holds an open file.
    TeskFilelog::sync();
    std::error_code ec;
    // The process steps out first, because Windows does not remove a folder that is some process's
    // current one. The error_code overloads keep file system errors from throwing out of the
    // destructor.
    if (!previousCwd_.empty()) fs::current_path(previousCwd_, ec);
    fs::remove_all(path_, ec);
}

std::string TempDir::file(const std::string& name) const { return path_ + "/" + name; }

// Read as a text stream, as the station's programs read the settings files:
// on Windows a CR LF line end reads as "\n".
std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void writeFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

bool fileExists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

void makeDir(const std::string& path) { fs::create_directories(nativeName(path)); }

void changeDir(const std::string& path) { fs::current_path(path); }

std::vector<std::string> folderEntries(const std::string& dir) {
    std::vector<std::string> names;
    std::error_code ec;
    // A folder that cannot be opened sets ec, so the loop body never runs and the result is empty.
    for (fs::directory_iterator it(nativeName(dir), ec), end; !ec && it != end; it.increment(ec)) {
        names.push_back(it->path().filename().string());
    }
    // Directory iteration has no defined order; sorting lets tests compare whole lists.
    std::sort(names.begin(), names.end());
    return names;
}

bool gb2312NamesFiles() {
    std::string converted;
    return paramtrans::utf8ToGb2312Exactly("\xe4\xb8\xad", converted);
}

std::vector<std::string> logLines() {
    std::vector<std::string> lines;
    std::istringstream in(readFile("DebugMessage/Velmora.log"));
    std::string line;
    while (std::getline(in, line)) {
        // "YYYY-MM-DD HH:MM:SS.mmm " is 24 characters.
        lines.push_back(line.size() > 24 ? line.substr(24) : line);
    }
    return lines;
}

}  // namespace testsupport
