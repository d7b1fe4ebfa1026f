// A JSON document from and to a file. A file whose name does not exist is
// tried once more under the path's GB2312 form (common/gb2312_retry.h); a save
// only when the folder it names does not exist.
#pragma once

#include <cstdint>

#include <nlohmann/json.hpp>

namespace paramtrans {

using Json = nlohmann::json;

// Files larger than this are not parsed. The station's settings and user files
// are tens of kilobytes; the bound lies a thousand times above them, yet a
// file at it costs the JSON library at most about 2 GB of memory (empty
// objects, 48 bytes of document per 3 bytes of text), so that a parse cannot
// exhaust memory beyond what a station has, where a bad_alloc would end in
// std::terminate inside the library's destructor.
inline constexpr std::uint64_t kMaxJsonFileBytes = std::uint64_t{64} << 20;

// True when the file opened and parsed; false (and one log line) when it opens
// under neither name, the document then unchanged. Only a regular file opens;
// one larger than kMaxJsonFileBytes is logged as too large and fails alike.
// Text that is not JSON raises the JSON library's parse error.
bool loadJsonFile(const char* path, Json& document);

// Writes the document indented by 4 with a final line end. The text goes to a
// fresh temporary file beside the target, which replaces the target only once
// it is completely on disk: a failed save leaves the old file as it was
// (platform/file_replace.h says where it is written in place instead).
// False (one log line, one line on standard output) when the save failed.
bool saveJsonFile(const char* path, const Json& document);

// Frees the document, which is then null, without allocating and without
// recursion, at any depth and width. The JSON library's destructor first
// allocates a stack as large as the widest container; after exhausted memory
// that fails inside a destructor and ends the process.
void releaseWithoutAllocating(Json& document);

// Frees the document with releaseWithoutAllocating when the scope ends, by
// return or by exception: a large document's own destructor could fail for
// want of memory and end the process.
class ReleaseAtScopeEnd {
public:
    explicit ReleaseAtScopeEnd(Json& document) : document_(document) {}
    ~ReleaseAtScopeEnd() { releaseWithoutAllocating(document_); }
    ReleaseAtScopeEnd(const ReleaseAtScopeEnd&) = delete;
    ReleaseAtScopeEnd& operator=(const ReleaseAtScopeEnd&) = delete;

private:
    Json& document_;
};

// The text saveJsonFile writes.
std::string dumpJsonText(const Json& document);

}  // namespace paramtrans
