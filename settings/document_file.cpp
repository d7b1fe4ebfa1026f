#include "settings/document_file.h"

#include <unistd.h>

#include "platform/native_path.h"

namespace paramtrans {

bool settingsFileExists(const std::string& path) { return ::access(toNativePath(path).c_str(), F_OK) == 0; }

void resetDocument(Json& js) {
    if (js.is_object()) {
        js.clear();
    } else {
        js = nullptr;
    }
}

}  // namespace paramtrans
