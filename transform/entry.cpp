// The library's one exported call.
#include <exception>
#include <string>

#include "common/json_file.h"
#include "common/log.h"
#include "common/log_messages.h"
#include "settings/inspect_settings.h"
#include "settings/learn_settings.h"
#include "transform/version_dispatch.h"

namespace paramtrans {
namespace {

constexpr const char* kFunction = log_text::kEntryFunction;

bool transform(const char* userConfigFile, const char* settingsLoadDir, const char* settingsSaveDir) {
    InspectSettings p_inspect_settings;
    LearnSettings p_learn_settings;

    const std::string loadDir = settingsLoadDir;
    const std::string saveDir = settingsSaveDir;
    if (p_inspect_settings.load(settingsLoadDir)) {
        TeskFilelog::put(kFunction, log_text::kFrom + loadDir + log_text::kInspectLoaded);
    } else {
        TeskFilelog::put(kFunction, log_text::kFrom + loadDir + log_text::kInspectNotLoaded);
    }
    if (p_learn_settings.load(settingsLoadDir)) {
        TeskFilelog::put(kFunction, log_text::kFrom + loadDir + log_text::kLearnLoaded);
    } else {
        TeskFilelog::put(kFunction, log_text::kFrom + loadDir + log_text::kLearnNotLoaded);
    }

    Json user;
    const ReleaseAtScopeEnd releaseUser(user);
    if (!loadJsonFile(userConfigFile, user)) {
        TeskFilelog::put(kFunction,
                         std::string(log_text::kUserFilePrefix) + userConfigFile + log_text::kUserFileNotLoaded);
        TeskFilelog::sync();
        return false;
    }
    TeskFilelog::put(kFunction, std::string(log_text::kUserFilePrefix) + userConfigFile + log_text::kSuccess);

    importUserConfigToSettings(user, p_inspect_settings, p_learn_settings);

    const bool inspectSaved = p_inspect_settings.save(settingsSaveDir);
    TeskFilelog::put(kFunction,
                     log_text::kSaveInspect + saveDir + (inspectSaved ? log_text::kSuccess : log_text::kFailed));
    const bool learnSaved = p_learn_settings.save(settingsSaveDir);
    TeskFilelog::put(kFunction, log_text::kSaveLearn + saveDir + (learnSaved ? log_text::kSuccess : log_text::kFailed));

    TeskFilelog::sync();
    return inspectSaved && learnSaved;
}

// The orderly end of a call that cannot go on: one line, the log synced.
// Nothing here may throw out of the exported call, not even on exhausted memory.
void endFailed(const char* what) noexcept {
    try {
        TeskFilelog::put(kFunction, log_text::kTransformFailed + loggedText(what));
    } catch (...) {}
    try {
        TeskFilelog::sync();
    } catch (...) {}
}

// A null path would be read as a text, and an empty folder text names the
// root folder once the file name is joined to it: the call ends before
// anything is read. An empty user file path cannot be opened and needs nothing.
const char* unusablePathArgument(const char* userConfigFile, const char* settingsLoadDir, const char* settingsSaveDir) {
    if (userConfigFile == nullptr) return "the user config file path is null";
    if (settingsLoadDir == nullptr) return "the settings load folder path is null";
    if (settingsSaveDir == nullptr) return "the settings save folder path is null";
    if (*settingsLoadDir == '\0') return "the settings load folder path is empty";
    if (*settingsSaveDir == '\0') return "the settings save folder path is empty";
    return nullptr;
}

}  // namespace
}  // namespace paramtrans

bool transParamsToSettings(const char* userConfigFile, const char* settingsLoadDir, const char* settingsSaveDir) {
    using namespace paramtrans;
    try {
        TeskFilelog::put(kFunction, log_text::kStart);
        if (const char* missing = unusablePathArgument(userConfigFile, settingsLoadDir, settingsSaveDir)) {
            endFailed(missing);
            return false;
        }
        return transform(userConfigFile, settingsLoadDir, settingsSaveDir);
    } catch (const std::exception& e) {
        endFailed(e.what());
    } catch (...) {
        endFailed("unknown exception");
    }
    return false;
}
