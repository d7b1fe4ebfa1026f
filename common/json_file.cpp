#include "common/json_file.h"

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "common/gb2312.h"
#include "common/log.h"
#include "platform/file_io.h"
#include "platform/native_path.h"

namespace paramtrans {
namespace {

// Opens a file for reading; a folder does not count as an opened file.
bool openForReading(const std::string& path, std::ifstream& in) {
    const std::string native = toNativePath(path);
    if (isDirectory(native)) return false;
    in.open(native, std::ios::in);
    return in.is_open();
}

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

enum class SaveResult { NotOpened, Failed, Saved };

// Writes the text to a temporary file beside the target and renames it over
// the target. NotOpened: no temporary file could be created there.
SaveResult replaceFile(const std::string& path, const std::string& text) {
    const std::string native = toNativePath(path);
    if (native.empty() || native.back() == '/') return SaveResult::NotOpened;
    // One status query serves both: a folder is not replaced, and an existing
    // file's mode is kept.
    struct stat st {};
    const bool exists = ::stat(native.c_str(), &st) == 0;
    if (exists && S_ISDIR(st.st_mode)) return SaveResult::NotOpened;

    const std::string folder = parentFolder(native);
    const std::string base = native.substr(native.rfind('/') == std::string::npos ? 0 : native.rfind('/') + 1);
    std::string temp = (folder == "/" ? std::string("/") : folder + "/") + "." + base + ".tmp.XXXXXX";
    const int fd = ::mkostemp(&temp[0], O_CLOEXEC);
    if (fd < 0) return SaveResult::NotOpened;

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
        return SaveResult::Failed;
    }
    syncFolder(folder);
    return SaveResult::Saved;
}

}  // namespace

bool loadJsonFile(const char* path, Json& document) {
    std::ifstream in;
    if (!openForReading(path, in)) {
        const std::string converted = utf8ToGb2312(path);
        if (!openForReading(converted, in)) {
            TeskFilelog::put("loadJsonFile", std::string("load ") + path + " failed!");
            return false;
        }
    }
    // Reads one JSON value; text after it is not examined.
    in >> document;
    return true;
}

std::string dumpJsonText(const Json& document) {
    std::string text = document.dump(4, ' ', false, Json::error_handler_t::strict);
    text.push_back('\n');
    return text;
}

bool saveJsonFile(const char* path, const Json& document) {
    const std::string text = dumpJsonText(document);
    SaveResult result = replaceFile(path, text);
    if (result == SaveResult::NotOpened) result = replaceFile(utf8ToGb2312(path), text);
    if (result != SaveResult::Saved) {
        const std::string line = std::string("save ") + path + " failed!";
        TeskFilelog::put("saveJsonFile", line);
        std::cout << line << std::endl;
        return false;
    }
    return true;
}

}  // namespace paramtrans
