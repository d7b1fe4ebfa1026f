// The durable replace of a settings file: the new text goes to a fresh
// temporary file beside the target, which replaces the target only once it is
// completely on disk. A failed replace leaves the old file as it was.
#pragma once

#include <string>

namespace paramtrans {

enum class ReplaceResult {
    NotCreated,  // no temporary file could be made beside the target
    Failed,      // writing or replacing failed; the target is as it was
    Replaced,
};

ReplaceResult replaceFile(const std::string& nativePath, const std::string& text);

}  // namespace paramtrans
