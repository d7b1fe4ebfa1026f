/*
 * Holds the non-template helpers for settings documents: the existence test on a path and the
 * reset before writing.
 */
#include "settings/document_file.h"

#include "platform/file_status.h"
#include "platform/native_path.h"

namespace paramtrans {

bool settingsFileExists(const std::string& path) { return pathExists(toNativePath(path)); }

void resetDocument(Json& js) {
    if (js.is_object()) {
        js.clear();
    } else {
        js = nullptr;
    }
}

}  // namespace paramtrans
