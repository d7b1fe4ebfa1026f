// A JSON document from and to a file. A file that does not open under its path
// is tried once more under the path's GB2312 form.
#pragma once

#include <nlohmann/json.hpp>

namespace paramtrans {

using Json = nlohmann::json;

// True when the file opened and parsed; false (and one log line) when it opens
// under neither name, the document then unchanged. Text that is not JSON
// raises the JSON library's parse error.
bool loadJsonFile(const char* path, Json& document);

// Writes the document indented by 4 with a final line end. The text goes to a
// fresh temporary file beside the target, which replaces the target only once
// it is completely on disk: a failed save leaves the old file as it was.
// False (one log line, one line on standard output) when the save failed.
bool saveJsonFile(const char* path, const Json& document);

// The text saveJsonFile writes.
std::string dumpJsonText(const Json& document);

}  // namespace paramtrans
