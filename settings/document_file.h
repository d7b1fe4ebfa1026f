// Load, save and existence test of a settings document in its folder, the
// same for both documents.
#pragma once

#include <string>

#include "common/json_file.h"
#include "common/reload_guard.h"

namespace paramtrans {

// Loads the file at path into settings through the reload guard.
template <class Settings, bool (*parse)(const Json&, Settings&)>
bool loadSettingsDocument(const std::string& path, Settings& settings) {
    const LoadFunction load_func = [](const char* file, void* target) -> bool {
        Json js;
        const ReleaseAtScopeEnd releaseJs(js);
        if (!loadJsonFile(file, js)) return false;
        return parse(js, *static_cast<Settings*>(target));
    };
    return loadWithLastWriteTimeChecking(path.c_str(), &settings.loadRecord, load_func, &settings);
}

template <class Settings, bool (*serialize)(const Settings&, Json&)>
bool saveSettingsDocument(const std::string& path, const Settings& settings) {
    Json js;
    const ReleaseAtScopeEnd releaseJs(js);
    if (!serialize(settings, js)) return false;
    return saveJsonFile(path.c_str(), js);
}

// True when something exists under the path.
bool settingsFileExists(const std::string& path);

// A writer's target: an object keeps its type and loses its members; anything
// else starts again from null, which the first write turns into an object.
void resetDocument(Json& js);

}  // namespace paramtrans
