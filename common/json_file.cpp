#include "common/json_file.h"

#include <iostream>
#include <istream>
#include <iterator>
#include <new>
#include <streambuf>
#include <string>

#include "common/gb2312_retry.h"
#include "common/log.h"
#include "platform/console.h"
#include "platform/file_read.h"
#include "platform/file_replace.h"
#include "platform/native_path.h"

namespace paramtrans {
namespace {

// The file's bytes as the stream the JSON library reads, without a copy.
class TextBuffer : public std::streambuf {
public:
    explicit TextBuffer(std::string& text) {
        char* begin = &text[0];
        setg(begin, begin, begin + text.size());
    }
};

// Below this depth the JSON library's own destructor frees what is left: it
// holds one element per level of a deep, narrow document.
constexpr int kReleaseDepth = 256;

// Children go first, from the back, so every container the library destroys is empty.
void releaseFrom(Json& j, int depth) {
    if (depth > kReleaseDepth) return;
    if (j.is_array()) {
        auto& items = j.get_ref<Json::array_t&>();
        while (!items.empty()) {
            releaseFrom(items.back(), depth + 1);
            items.pop_back();
        }
    } else if (j.is_object()) {
        auto& members = j.get_ref<Json::object_t&>();
        while (!members.empty()) {
            const auto last = std::prev(members.end());
            releaseFrom(last->second, depth + 1);
            members.erase(last);
        }
    }
}

ReadResult readUnderEitherName(const char* path, std::string& text) {
    ReadResult result = readRegularFile(toNativePath(path), kMaxJsonFileBytes, text);
    std::string converted;
    if (result == ReadResult::Missing && gb2312SecondName(path, converted)) {
        result = readRegularFile(toNativePath(converted), kMaxJsonFileBytes, text);
    }
    return result;
}

}  // namespace

void releaseWithoutAllocating(Json& document) { releaseFrom(document, 0); }

bool loadJsonFile(const char* path, Json& document) {
    std::string text;
    const ReadResult result = readUnderEitherName(path, text);
    if (result != ReadResult::Read) {
        if (result == ReadResult::TooLarge) {
            TeskFilelog::put("loadJsonFile", std::string("file ") + path + " is too large: more than " +
                                                 std::to_string(kMaxJsonFileBytes) + " bytes");
        }
        TeskFilelog::put("loadJsonFile", std::string("load ") + path + " failed!");
        return false;
    }
    // Reads one JSON value; text after it is not examined.
    TextBuffer buffer(text);
    std::istream in(&buffer);
    try {
        in >> document;
    } catch (const std::bad_alloc&) {
        // The caller ends in order (the guard's handler, the call's own).
        releaseWithoutAllocating(document);
        throw;
    }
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
    std::string converted;
    if (result == ReplaceResult::Missing && gb2312SecondName(path, converted)) {
        result = replaceFile(toNativePath(converted), text);
    }
    if (result != ReplaceResult::Replaced) {
        const std::string line = std::string("save ") + path + " failed!";
        TeskFilelog::put("saveJsonFile", line);
        // A host whose standard output is a closed pipe must not die of it.
        printWithoutBrokenPipeSignal([&line] { std::cout << line << std::endl; });
        return false;
    }
    return true;
}

}  // namespace paramtrans
