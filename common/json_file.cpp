#include "common/json_file.h"

#include <fstream>
#include <iostream>
#include <string>

#include "common/log.h"
#include "platform/file_replace.h"
#include "platform/file_status.h"
#include "platform/gb2312.h"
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
    ReplaceResult result = replaceFile(toNativePath(path), text);
    if (result == ReplaceResult::NotCreated) result = replaceFile(toNativePath(utf8ToGb2312(path)), text);
    if (result != ReplaceResult::Replaced) {
        const std::string line = std::string("save ") + path + " failed!";
        TeskFilelog::put("saveJsonFile", line);
        std::cout << line << std::endl;
        return false;
    }
    return true;
}

}  // namespace paramtrans
