#include "common/json_file.h"

#include <iostream>
#include <istream>
#include <iterator>
#include <new>
#include <streambuf>
#include <string>

#include "common/gb2312_retry.h"
#include "common/log.h"
#include "common/log_messages.h"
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

bool hasChildren(const Json& j) { return (j.is_array() || j.is_object()) && !j.empty(); }

// The last child of a container that has children.
Json& lastChild(Json& j) {
    if (j.is_array()) return j.get_ref<Json::array_t&>().back();
    return std::prev(j.get_ref<Json::object_t&>().end())->second;
}

void dropLastChild(Json& j) {
    if (j.is_array()) {
        j.get_ref<Json::array_t&>().pop_back();
    } else {
        auto& members = j.get_ref<Json::object_t&>();
        members.erase(std::prev(members.end()));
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

// The way back up from the value being freed is kept in the tree itself: a
// container that is gone down from holds, in the slot of the child taken out,
// the containers above it. Moves only, so nothing allocates and nothing
// recurses, whatever the depth and the width; only plain values and empty
// containers are destroyed, and their destructors allocate nothing.
void releaseWithoutAllocating(Json& document) {
    Json above;  // null, or a container whose last child is the rest of the way up
    Json current = std::move(document);
    for (;;) {
        if (hasChildren(current)) {
            Json& last = lastChild(current);
            if (!hasChildren(last)) {
                dropLastChild(current);
                continue;
            }
            Json child = std::move(last);
            last = std::move(above);
            above = std::move(current);
            current = std::move(child);
            continue;
        }
        current = nullptr;
        if (above.is_null()) return;
        Json rest = std::move(lastChild(above));
        dropLastChild(above);
        current = std::move(above);
        above = std::move(rest);
    }
}

bool loadJsonFile(const char* path, Json& document) {
    std::string text;
    const ReadResult result = readUnderEitherName(path, text);
    if (result != ReadResult::Read) {
        if (result == ReadResult::TooLarge) {
            TeskFilelog::put(log_text::kLoadFunction, std::string(log_text::kFilePrefix) + path +
                                                          log_text::kTooLargeBy + std::to_string(kMaxJsonFileBytes) +
                                                          log_text::kTooLargeBytes);
        }
        TeskFilelog::put(log_text::kLoadFunction, std::string(log_text::kLoadPrefix) + path + log_text::kFileFailed);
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
        const std::string line = std::string(log_text::kSavePrefix) + path + log_text::kFileFailed;
        TeskFilelog::put(log_text::kSaveFunction, line);
        // A host whose standard output is a closed pipe must not die of it.
        printWithoutBrokenPipeSignal([&line] { std::cout << line << std::endl; });
        return false;
    }
    return true;
}

}  // namespace paramtrans
